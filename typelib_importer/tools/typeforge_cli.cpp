// typeforge: the importer from a command line or a build script, without registering it.
//
//   typeforge LIBRARY OUTPUT TEMPLATE [PREFIX] [{CLSID}]
//
// Loads Typeforge.dll from beside this program, describes LIBRARY (a .tlb, or a DLL, OCX
// or EXE holding one), runs the description through TEMPLATE and writes OUTPUT: every type
// of the library, or with a class identifier that class and what it uses. Exit code 0 on
// success; otherwise Typeforge's message goes to the standard error.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

#include "quil/QuilOwners.h"
#include "typeforge.h"

namespace {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

QuilVariant OnePath(const std::wstring& path) {
    QuilVariant list;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    QuilBstr text(path);
    SafeArrayPutElement(array, &index, text.Get());
    list.Put()->vt = VT_ARRAY | VT_BSTR;
    list.Get()->parray = array;
    return list;
}

int Fail(const std::wstring& message) {
    fwprintf(stderr, L"typeforge: %ls\n", message.c_str());
    return 1;
}

int Run(int argc, wchar_t** argv) {
    if (argc < 4 || argc > 6)
        return Fail(L"usage: typeforge LIBRARY OUTPUT TEMPLATE [PREFIX] [{CLSID}]");
    const std::wstring dll = ProgramFolder() + L"Typeforge.dll";
    HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) return Fail(L"cannot load " + dll);
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    QuilComPtr<IClassFactory> factory;
    QuilComPtr<IImporter> importer;
    if (!getClassObject || FAILED(getClassObject(CLSID_Importer, IID_IClassFactory, factory.PutVoid())) ||
        FAILED(factory->CreateInstance(nullptr, IID_IImporter, importer.PutVoid())))
        return Fail(L"cannot create the importer from " + dll);

    long taken = 0;
    importer->SetTransformFiles(*OnePath(argv[3]).Get(), &taken);
    importer->SetOutputFiles(*OnePath(argv[2]).Get(), &taken);
    QuilBstr library(argv[1]);
    QuilBstr prefix(argc > 4 ? argv[4] : L"");
    VARIANT_BOOL succeeded = VARIANT_FALSE;
    if (argc > 5) {
        QuilBstr classId(argv[5]);
        importer->ImportOnlyOneServer(library.Get(), prefix.Get(), classId.Get(), &succeeded);
    } else {
        importer->ImportCompleteServer(library.Get(), prefix.Get(), &succeeded);
    }
    if (!succeeded) {
        QuilBstr message;
        importer->get_LastError(message.Put());
        return Fail(message.Text());
    }
    if (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) return Fail(std::wstring(L"cannot write ") + argv[2]);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitialize(nullptr);
    const int code = Run(argc, argv);
    CoUninitialize();
    return code;
}
