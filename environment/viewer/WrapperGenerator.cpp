/*
 * Drives the Typeforge importer through late-bound IDispatch calls. Generate looks up its class
 * from the ProgID, calling ensureRegistered when the lookup fails, and creates it in-process. It
 * then sets the template and output file lists and imports the whole library or one class. If the
 * import does not report success, it reads LastError. Each failure becomes a text in error, and
 * Generate stops at the first one.
 */
#include "viewer/WrapperGenerator.h"

#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "project/AddInCall.h"

namespace objviewer {
namespace {

// A one-element array of texts, as the importer takes its file lists.
QuilVariant TextArray(const std::wstring& text) {
    QuilVariant result;
    // A vector with lower bound 0 and one element, so index 0 below addresses that element.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    if (!array) return result;
    LONG index = 0;
    QuilVariant item = QuilVariant::Text(text);
    SafeArrayPutElement(array, &index, item.Get());
    VARIANT* value = result.Put();
    value->vt = VT_ARRAY | VT_VARIANT;
    value->parray = array;
    return result;
}

bool Call(IDispatch* importer, const wchar_t* member, std::vector<VARIANT> arguments, QuilVariant* result,
          std::wstring& error) {
    AddInFailure failure;
    if (CallByName(importer, member, DISPATCH_METHOD, std::move(arguments), result, &failure)) return true;
    // Example: a failed SetOutputFiles with the description "Access denied" gives "Typeforge:
    // SetOutputFiles failed: Access denied"; without a description the text ends at "failed".
    error = L"Typeforge: " + std::wstring(member) + L" failed" +
            (failure.description.empty() ? std::wstring() : L": " + failure.description);
    return false;
}

std::wstring LastErrorOf(IDispatch* importer) {
    QuilVariant text;
    AddInFailure failure;
    // An empty text stands both for no LastError and for a failed query; Generate then uses its
    // own message.
    if (!CallByName(importer, L"LastError", DISPATCH_PROPERTYGET, {}, &text, &failure)) return L"";
    return text.AsText();
}

}  // namespace

std::wstring WrapperFileName(const std::wstring& libraryName) { return libraryName + L"Wrappers.h"; }

bool WrapperGenerator::Generate(const WrapperRequest& request, std::wstring& error) {
    error.clear();
    CLSID clsid{};
    // ensureRegistered runs only when the ProgID is unknown. The lookup is repeated below so that
    // a registration made just now is seen.
    if (FAILED(CLSIDFromProgID(kImporterProgId, &clsid)) && !(ensureRegistered && ensureRegistered())) {
        error = L"Typeforge (" + std::wstring(kImporterProgId) + L") is not registered";
        return false;
    }
    QuilComPtr<IDispatch> importer;
    if (FAILED(CLSIDFromProgID(kImporterProgId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, importer.PutVoid()))) {
        error = L"Typeforge (" + std::wstring(kImporterProgId) + L") could not be created";
        return false;
    }
    QuilVariant templates = TextArray(request.templateFile), outputs = TextArray(request.outputFile), taken;
    if (!Call(importer.Get(), L"SetTransformFiles", {*templates.Get()}, &taken, error)) return false;
    if (!Call(importer.Get(), L"SetOutputFiles", {*outputs.Get()}, &taken, error)) return false;
    QuilVariant file = QuilVariant::Text(request.libraryFile), prefix = QuilVariant::Text(L"C"), done;
    if (request.classId.empty()) {
        if (!Call(importer.Get(), L"ImportCompleteServer", {*file.Get(), *prefix.Get()}, &done, error)) return false;
    } else {
        QuilVariant classId = QuilVariant::Text(request.classId);
        if (!Call(importer.Get(), L"ImportOnlyOneServer", {*file.Get(), *prefix.Get(), *classId.Get()}, &done, error))
            return false;
    }
    // Only a result that IsTrue accepts counts as written; a call that succeeds but returns
    // anything else still fails.
    if (done.IsTrue()) return true;
    error = LastErrorOf(importer.Get());
    if (error.empty()) error = L"Typeforge could not write " + request.outputFile;
    return false;
}

}  // namespace objviewer
