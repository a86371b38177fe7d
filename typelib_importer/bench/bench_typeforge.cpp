// Prints how long Typeforge takes to import the largest type library on the system
// (mshtml.tlb, or the library named on the command line): the description written as XML,
// and the whole import through the shipped wrapper template. Beside them, their peer: a
// plain walk of the same library through ITypeLib that reads everything the description
// holds, in the same run.
//
//   scripts/wine-run win64 build/win64/typelib_importer/bench/bench_typeforge.exe [library]
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Importer.h"
#include "quil/QuilOwners.h"
#include "TypeLibXmlWriter.h"

namespace {

// Converts a span of performance-counter ticks to seconds by dividing by the counter's frequency.
double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// Holds the counts of what PlainWalk managed to read, printed beside the timings.
struct WalkCount {
    long types = 0, functions = 0, variables = 0;
};

// Everything the writer asks of the library, asked once, nothing written.
WalkCount PlainWalk(const std::wstring& path) {
    WalkCount count;
    QuilComPtr<ITypeLib> library;
    // A library that fails to load yields all-zero counts instead of an error.
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()))) return count;
    const UINT types = library->GetTypeInfoCount();
    for (UINT i = 0; i < types; ++i) {
        QuilComPtr<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(i, info.Put()))) continue;
        TYPEATTR* attributes = nullptr;
        // Types whose attributes cannot be read are skipped and left out of the count.
        if (FAILED(info->GetTypeAttr(&attributes))) continue;
        ++count.types;
        QuilBstr name, doc, help;
        info->GetDocumentation(MEMBERID_NIL, name.Put(), doc.Put(), nullptr, help.Put());
        for (UINT f = 0; f < attributes->cFuncs; ++f) {
            FUNCDESC* function = nullptr;
            if (FAILED(info->GetFuncDesc(f, &function))) continue;
            ++count.functions;
            QuilBstr fname, fdoc, fhelp;
            info->GetDocumentation(function->memid, fname.Put(), fdoc.Put(), nullptr, fhelp.Put());
            BSTR names[64] = {};
            UINT got = 0;
            // GetNames fills at most 64 names, the function's and its parameters'; each is adopted
            // below so that it is freed.
            info->GetNames(function->memid, names, 64, &got);
            QuilBstr owned[64];
            for (UINT n = 0; n < got; ++n) owned[n] = QuilBstr::Adopt(names[n]);
            // Descriptions are released in the reverse order of acquisition: function and variable
            // descriptions come before the type attributes.
            info->ReleaseFuncDesc(function);
        }
        for (UINT v = 0; v < attributes->cVars; ++v) {
            VARDESC* variable = nullptr;
            if (FAILED(info->GetVarDesc(v, &variable))) continue;
            ++count.variables;
            QuilBstr vname, vdoc, vhelp;
            info->GetDocumentation(variable->memid, vname.Put(), vdoc.Put(), nullptr, vhelp.Put());
            info->ReleaseVarDesc(variable);
        }
        info->ReleaseTypeAttr(attributes);
    }
    return count;
}

std::wstring TemplatePath() {
    // The literal pieces join at compile time, so QUIL_TYPEFORGE_TEMPLATES must expand to a wide
    // string literal.
    return L"Z:" QUIL_TYPEFORGE_TEMPLATES L"/QuilWrappers.xsl";
}

// Wraps one path as a variant holding a one-element BSTR safe array, the form passed to the
// importer's file setters.
QuilVariant OnePath(const std::wstring& path) {
    QuilVariant list;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    QuilBstr text(path);
    // SafeArrayPutElement copies the BSTR, so the array does not depend on text, which frees its
    // own copy.
    SafeArrayPutElement(array, &index, text.Get());
    list.Put()->vt = VT_ARRAY | VT_BSTR;
    list.Get()->parray = array;
    return list;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitialize(nullptr);
    const std::wstring library = argc > 1 ? argv[1] : L"mshtml.tlb";
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring xml = std::wstring(temp) + L"bench_typeforge.xml";
    const std::wstring header = std::wstring(temp) + L"bench_typeforge.h";

    PlainWalk(library);  // the library's pages in memory for every measurement alike
    constexpr int kRuns = 3;
    // Each timing keeps the fastest of kRuns; starting at 1e9 seconds lets the first run always
    // win.
    double walk = 1e9, describe = 1e9, import = 1e9;
    WalkCount count;
    for (int run = 0; run < kRuns; ++run) {
        LARGE_INTEGER start = Now();
        // count keeps the last walk's totals for the summary line.
        count = PlainWalk(library);
        walk = std::min(walk, Seconds(start, Now()));

        // A fresh writer and a fresh importer are made for each run, so every run starts from new
        // objects.
        typeforge::TypeLibXmlWriter writer;
        start = Now();
        if (!writer.DumpComplete(library, xml, L"C")) {
            std::printf("the description failed: %s\n", writer.ErrorText().c_str());
            return 1;
        }
        describe = std::min(describe, Seconds(start, Now()));

        QuilComPtr<IImporter> importer(static_cast<IImporter*>(new typeforge::Importer()));
        long taken = 0;
        importer->SetTransformFiles(*OnePath(TemplatePath()).Get(), &taken);
        importer->SetOutputFiles(*OnePath(header).Get(), &taken);
        QuilBstr file(library), prefix(L"C");
        VARIANT_BOOL succeeded = VARIANT_FALSE;
        // Only ImportCompleteServer is timed; setting up the importer stays outside the
        // measurement.
        start = Now();
        importer->ImportCompleteServer(file.Get(), prefix.Get(), &succeeded);
        import = std::min(import, Seconds(start, Now()));
        // Success is checked after the time is recorded, and a failure ends the benchmark with the
        // importer's message.
        if (!succeeded) {
            QuilBstr message;
            importer->get_LastError(message.Put());
            std::printf("the import failed: %ls\n", message.Text().c_str());
            return 1;
        }
    }
    // The files from the last run are measured for the report; 1048576 bytes make one MB.
    WIN32_FILE_ATTRIBUTE_DATA xmlData = {}, headerData = {};
    GetFileAttributesExW(xml.c_str(), GetFileExInfoStandard, &xmlData);
    GetFileAttributesExW(header.c_str(), GetFileExInfoStandard, &headerData);
    std::printf("library %ls: %ld types, %ld functions, %ld variables (best of %d runs)\n", library.c_str(),
                count.types, count.functions, count.variables, kRuns);
    std::printf("plain walk through ITypeLib        %8.3f s\n", walk);
    // This is the ratio to the walk: 0.6 s beside a 0.25 s walk prints 2.40, under the goal of 3.
    std::printf("description as XML (%6.1f MB)    %8.3f s  = %5.2f x the walk (goal < 3)\n",
                xmlData.nFileSizeLow / 1048576.0, describe, describe / walk);
    // import / 2.0 compares the import to the 2-second goal, so 3 s prints 1.50.
    std::printf("whole import, wrapper template     %8.3f s  = %5.2f x the goal of 2 s (header %.1f MB)\n", import,
                import / 2.0, headerData.nFileSizeLow / 1048576.0);
    // Both temporary files are removed after the report.
    DeleteFileW(xml.c_str());
    DeleteFileW(header.c_str());
    CoUninitialize();
    return 0;
}
