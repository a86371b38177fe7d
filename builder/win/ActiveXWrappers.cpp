/*
 * Writes C++ wrapper headers for ActiveX controls with the Typeforge importer. FindWrapperTools
 * looks for Typeforge.dll and the XSL template beside the builder and in up to three parent
 * folders, and falls back to the source tree when built with QUIL_SOURCE_DIR. EnsureActiveXWrapper
 * uses ControlLibraryOf to check that the kind is a control class whose default interface is a
 * dispatch interface. It reuses "<library>Wrappers.h" when the header is not older than the
 * library file, and otherwise runs the importer with the template and that header. The outcome
 * carries the wrapper and header, or a problem message.
 */
#include "ActiveXWrappers.h"

#include <oleauto.h>

#include "ActiveXEvents.h"
#include "ComSupport.h"
#include "ToolHost.h"
#include "quil/QuilOwners.h"
#include "typeforge.h"

namespace quil::builder::win {
namespace {

constexpr wchar_t kTemplateName[] = L"QuilWrappers.xsl";
// The prefix the template's interface classes carry ("CIQuilGauge" for "IQuilGauge").
constexpr wchar_t kClassPrefix[] = L"C";

// True only for an existing entry that is not a directory. A path whose attributes cannot be read
// counts as no file.
bool IsFile(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Packs the 100-nanosecond FILETIME into a ULARGE_INTEGER so that two times compare through
// QuadPart.
bool WriteTime(const std::filesystem::path& path, ULARGE_INTEGER& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return true;
}

// The library's file without a resource number ("x.ocx\2" is read from "x.ocx").
std::filesystem::path LibraryFile(std::wstring path) {
    // Traced: for "C:\x\ctl.ocx\2" the text after the last separator is all digits and the whole
    // path is not a file, so it is cut to "C:\x\ctl.ocx". A path that ends in a separator, or a
    // real file whose name is all digits, is kept as it is.
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash + 1 < path.size() &&
        path.find_first_not_of(L"0123456789", slash + 1) == std::wstring::npos && !IsFile(path))
        path.resize(slash);
    return path;
}

// Builds a zero-based, one-element SAFEARRAY of BSTR inside a VARIANT of type VT_ARRAY | VT_BSTR.
// SafeArrayPutElement copies the BSTR, so freeing text at scope end leaves the array intact.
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

// The registered importer, or the one in the DLL found beside the builder. The DLL stays
// loaded for the life of the process: objects it served may still be alive.
QuilComPtr<IImporter> CreateImporter(const std::filesystem::path& dll) {
    QuilComPtr<IImporter> importer;
    CLSID registered{};
    // The registered ProgID is tried first. Only when that fails is the DLL loaded and its
    // DllGetClassObject called directly, which needs no registration.
    if (SUCCEEDED(CLSIDFromProgID(L"Typeforge.Importer", &registered)) &&
        SUCCEEDED(CoCreateInstance(registered, nullptr, CLSCTX_INPROC_SERVER, IID_IImporter, importer.PutVoid())))
        return importer;
    // With no DLL path, a load failure, or a factory failure, the result is an empty pointer.
    if (dll.empty()) return {};
    HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) return {};
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    QuilComPtr<IClassFactory> factory;
    if (!getClassObject || FAILED(getClassObject(CLSID_Importer, IID_IClassFactory, factory.PutVoid())) ||
        FAILED(factory->CreateInstance(nullptr, IID_IImporter, importer.PutVoid())))
        return {};
    return importer;
}

// The library's name from its type library, the class's name from its type information, and the
// file that holds them.
struct ControlLibrary {
    std::wstring libraryName, className;
    std::filesystem::path file;
};

// The control's library when its class is a control whose default interface is a
// dispatch interface of that library: what the template writes a form-control class for.
std::optional<ControlLibrary> ControlLibraryOf(std::string_view kindKey) {
    CLSID id{};
    if (!ClassId(kindKey, id)) return std::nullopt;
    QuilComPtr<ITypeInfo> coclass = ClassTypeInfo(id);
    if (!coclass) return std::nullopt;
    TYPEATTR* attributes = nullptr;
    if (FAILED(coclass->GetTypeAttr(&attributes))) return std::nullopt;
    // The kind qualifies only if it is a coclass flagged FCONTROL.
    const bool control = attributes->typekind == TKIND_COCLASS && (attributes->wTypeFlags & TYPEFLAG_FCONTROL);
    bool dispatchDefault = false;
    // The loop runs only for controls. It stops at the first interface that is not a source,
    // whether or not its type could be read.
    for (UINT i = 0; control && i < attributes->cImplTypes; ++i) {
        int flags = 0;
        HREFTYPE reference = 0;
        QuilComPtr<ITypeInfo> implemented;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || (flags & IMPLTYPEFLAG_FSOURCE)) continue;
        if (FAILED(coclass->GetRefTypeOfImplType(i, &reference)) ||
            FAILED(coclass->GetRefTypeInfo(reference, implemented.Put())))
            break;
        TYPEATTR* implementedAttributes = nullptr;
        if (SUCCEEDED(implemented->GetTypeAttr(&implementedAttributes))) {
            dispatchDefault = implementedAttributes->typekind == TKIND_DISPATCH;
            implemented->ReleaseTypeAttr(implementedAttributes);
        }
        break;  // the first interface the class implements is its default
    }
    // Released on every path before the early return, since coclass stays alive but the attributes
    // must not.
    coclass->ReleaseTypeAttr(attributes);
    if (!control || !dispatchDefault) return std::nullopt;

    QuilComPtr<ITypeLib> library;
    UINT index = 0;
    TLIBATTR* libraryAttributes = nullptr;
    if (FAILED(coclass->GetContainingTypeLib(library.Put(), &index)) ||
        FAILED(library->GetLibAttr(&libraryAttributes)))
        return std::nullopt;
    QuilBstr path;
    // The registered path may carry a resource number after the file name; LibraryFile strips it
    // below.
    const HRESULT found = QueryPathOfRegTypeLib(libraryAttributes->guid, libraryAttributes->wMajorVerNum,
                                                libraryAttributes->wMinorVerNum, libraryAttributes->lcid, path.Put());
    library->ReleaseTLibAttr(libraryAttributes);
    ControlLibrary result;
    QuilBstr libraryName, className;
    // Index -1 asks the library for its own name, and MEMBERID_NIL asks the class for its own
    // name.
    if (FAILED(found) || FAILED(library->GetDocumentation(-1, libraryName.Put(), nullptr, nullptr, nullptr)) ||
        FAILED(coclass->GetDocumentation(MEMBERID_NIL, className.Put(), nullptr, nullptr, nullptr)))
        return std::nullopt;
    result.libraryName = libraryName.Text();
    result.className = className.Text();
    result.file = LibraryFile(path.Text());
    return result;
}

}  // namespace

WrapperTools FindWrapperTools(HMODULE builderModule) {
    WrapperTools tools;
    std::filesystem::path folder = ModulePath(builderModule).parent_path();
    // Checks the builder's folder and at most three parents, stopping early at the root, where
    // parent_path equals the folder. The first hit for each tool is kept, and deeper folders are
    // searched first.
    for (int level = 0; level < 4 && !folder.empty(); ++level) {
        for (const std::filesystem::path& dll : {folder / L"Typeforge.dll", folder / L"typelib_importer" / L"Typeforge.dll"})
            if (tools.typeforgeDll.empty() && IsFile(dll)) tools.typeforgeDll = dll;
        const std::filesystem::path shipped = folder / L"Templates" / L"Typeforge" / kTemplateName;
        if (tools.templateFile.empty() && IsFile(shipped)) tools.templateFile = shipped;
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
#ifdef QUIL_SOURCE_DIR
    // A build tree has no templates of its own: the source tree it was built from has them.
    if (tools.templateFile.empty()) {
        const std::string source = std::string(QUIL_SOURCE_DIR) + "/typelib_importer/templates";
        // Under Wine the source directory is a Unix path and is converted; otherwise it is read as
        // a Windows path.
        const std::filesystem::path templates = UnderWine() ? WindowsPathOfUnix(source) : std::filesystem::path(Wide(source));
        if (IsFile(templates / kTemplateName)) tools.templateFile = templates / kTemplateName;
    }
#endif
    return tools;
}

WrapperOutcome EnsureActiveXWrapper(std::string_view kindKey, const std::filesystem::path& folder,
                                    const WrapperTools& tools) {
    WrapperOutcome outcome;
    const std::optional<ControlLibrary> control = ControlLibraryOf(kindKey);
    if (!control) return outcome;
    // For a library "GaugeLib" with class "Gauge", the header is "GaugeLibWrappers.h" and the
    // wrapper class is "GaugeLib::GaugeControl".
    const std::wstring headerName = control->libraryName + L"Wrappers.h";
    const std::filesystem::path header = folder / headerName;
    const ActiveXWrapper wrapper{Utf8(headerName), Utf8(control->libraryName + L"::" + control->className + L"Control")};

    ULARGE_INTEGER headerTime{}, libraryTime{};
    // An existing header is reused when the library's time cannot be read, or when the header is
    // not older; equal times count as current. A missing header always leads to a new import.
    if (WriteTime(header, headerTime) && (!WriteTime(control->file, libraryTime) || headerTime.QuadPart >= libraryTime.QuadPart)) {
        outcome.wrapper = wrapper;
        outcome.header = header;
        return outcome;
    }
    // The template is checked before the importer is created, so a missing template never loads
    // the DLL.
    if (tools.templateFile.empty()) {
        outcome.problem = L"The wrappers of " + control->libraryName + L" were not written: the template " +
                          kTemplateName + L" was not found.";
        return outcome;
    }
    QuilComPtr<IImporter> importer = CreateImporter(tools.typeforgeDll);
    if (!importer) {
        outcome.problem = L"The wrappers of " + control->libraryName + L" were not written: Typeforge is not there.";
        return outcome;
    }
    long taken = 0;
    // Each one-element array names the single template and the single output header. taken
    // receives a count that is not read.
    importer->SetTransformFiles(*OnePath(tools.templateFile.wstring()).Get(), &taken);
    importer->SetOutputFiles(*OnePath(header.wstring()).Get(), &taken);
    QuilBstr file(control->file.wstring()), prefix(kClassPrefix);
    VARIANT_BOOL succeeded = VARIANT_FALSE;
    importer->ImportCompleteServer(file.Get(), prefix.Get(), &succeeded);
    // Failure means the importer reported it or the header still does not exist. The importer's
    // last error is shown only when it reported failure, and a fixed reason is given when it
    // claimed success but wrote no file.
    if (!succeeded || !IsFile(header)) {
        QuilBstr message;
        importer->get_LastError(message.Put());
        outcome.problem = L"The wrappers of " + control->libraryName + L" could not be written to " + header.wstring() +
                          L": " + (succeeded ? L"the file cannot be created" : message.Text());
        return outcome;
    }
    outcome.wrapper = wrapper;
    outcome.header = header;
    // written is set only after a new import; a reused header leaves it false.
    outcome.written = true;
    return outcome;
}

}  // namespace quil::builder::win
