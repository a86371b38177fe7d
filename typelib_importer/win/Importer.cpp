/*
 * Implements the importer's automation methods. Callers first fill the template and output slots
 * with SetTransformFiles and SetOutputFiles. ImportCompleteServer or ImportOnlyOneServer then has
 * TypeLibXmlWriter describe the library into a temporary XML file, loads that description, and
 * transforms it with each non-empty template slot into the output path of the same slot. The
 * methods return S_OK and report failure through the succeeded flag and LastError; LibName holds
 * the library name from the last description that was written.
 */
#include "Importer.h"

#include <new>
#include <vector>

#include "TypeLibXmlWriter.h"
#include "XmlDocument.h"
#include "XmlTextRules.h"

namespace typeforge {

namespace {

// A null BSTR reads as empty. The stored length is used, so text past an embedded null is kept.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // Two passes: the first only measures, the second converts into a string of that size. A
    // measure of zero or less yields an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// Headers are read by compilers in the system's code page.
std::string Ansi(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

HRESULT Give(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // Failure is reported only when the allocation failed for non-empty text.
    return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
}

// A file that cannot be created is skipped: the caller finds it missing.
void WriteOutput(const std::wstring& path, const std::string& text) {
    // CREATE_ALWAYS replaces any earlier file of that name.
    QuilKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The whole file, UTF-8 as the description is written; empty when it cannot be read.
std::string ReadUtf8File(const std::wstring& path) {
    QuilKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    // Sizes above 0x7FFFFFFF are refused, so the length fits the int that Widen passes to
    // MultiByteToWideChar. A short read also gives empty text.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::string();
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::string();
    return bytes;
}

class TemporaryFile {
public:
    TemporaryFile() {
        wchar_t folder[MAX_PATH + 1] = {};
        wchar_t name[MAX_PATH + 1] = {};
        // GetTempFileNameW with a unique number of 0 creates the file, so the name is held until
        // the destructor deletes it. On failure path_ stays empty, which Import checks.
        if (GetTempPathW(MAX_PATH, folder) && GetTempFileNameW(folder, L"XML_", 0, name)) path_ = name;
    }
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace

long TakePaths(const VARIANT& list, PathSlots& slots) {
    for (std::wstring& slot : slots) slot.clear();
    // The array may come inside a variant passed by reference, so one level of VT_VARIANT |
    // VT_BYREF is unwrapped first.
    const VARIANT& value = (list.vt == (VT_VARIANT | VT_BYREF) && list.pvarVal) ? *list.pvarVal : list;
    if (!(value.vt & VT_ARRAY)) return 0;
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array || SafeArrayGetDim(array) < 1) return 0;
    const VARTYPE element = value.vt & VT_TYPEMASK;
    // Only arrays of strings or variants are read; any other element type takes nothing.
    if (element != VT_VARIANT && element != VT_BSTR) return 0;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return 0;
    long taken = 0;
    // At most kTemplateSlots entries are taken. A 1-based array of three strings fills slots 0 to
    // 2 and returns 3; an array of twenty fills all 16 slots and returns 16.
    for (LONG i = lower; i <= upper && taken < static_cast<long>(kTemplateSlots); ++i) {
        // The first dimension; any further ones are read at their lower bound.
        std::vector<LONG> indices(SafeArrayGetDim(array), 0);
        indices[0] = i;
        for (UINT d = 2; d <= SafeArrayGetDim(array); ++d) SafeArrayGetLBound(array, d, &indices[d - 1]);
        std::wstring path;
        if (element == VT_VARIANT) {
            QuilVariant item, text;
            if (SUCCEEDED(SafeArrayGetElement(array, indices.data(), item.Put())) &&
                SUCCEEDED(VariantChangeType(text.Put(), item.Get(), 0, VT_BSTR)))
                path = Text(text.Get()->bstrVal);
        } else {
            QuilBstr item;
            if (SUCCEEDED(SafeArrayGetElement(array, indices.data(), item.Put()))) path = item.Text();
        }
        // An element that cannot be read or converted still uses its slot, as an empty path that
        // TransformInto skips.
        slots[static_cast<size_t>(taken++)] = path;
    }
    return taken;
}

HRESULT Importer::get_LastError(BSTR* value) { return Give(lastError_, value); }
HRESULT Importer::get_LibName(BSTR* value) { return Give(libraryName_, value); }

HRESULT Importer::SetTransformFiles(VARIANT files, long* taken) {
    // The count goes back through taken; the HRESULT is S_OK whatever the array held.
    const long count = TakePaths(files, templates_);
    if (taken) *taken = count;
    return S_OK;
}

HRESULT Importer::SetOutputFiles(VARIANT files, long* taken) {
    const long count = TakePaths(files, outputs_);
    if (taken) *taken = count;
    return S_OK;
}

HRESULT Importer::ImportCompleteServer(BSTR serverFile, BSTR classPrefix, VARIANT_BOOL* succeeded) {
    bool done = false;
    try {
        // Running out of memory inside the import becomes a message instead of an exception
        // leaving the COM method.
        done = Import(Text(serverFile), Text(classPrefix), std::nullopt);
    } catch (const std::bad_alloc&) {
        lastError_ = L"Can't allocate enough memory";
    }
    // lastError_ is written only on failure, so after a success it still holds the message of an
    // earlier failed call.
    if (succeeded) *succeeded = done ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT Importer::ImportOnlyOneServer(BSTR serverFile, BSTR classPrefix, BSTR classId, VARIANT_BOOL* succeeded) {
    bool done = false;
    CLSID clsid{};
    const std::wstring classText = Text(classId);
    // The identifier is parsed before anything is opened; empty or unparsable text fails the call
    // without touching the library.
    if (classText.empty() || FAILED(CLSIDFromString(classText.c_str(), &clsid))) {
        lastError_ = L"Can't transform this CLSID";
    } else {
        try {
            done = Import(Text(serverFile), Text(classPrefix), clsid);
        } catch (const std::bad_alloc&) {
            lastError_ = L"Can't allocate enough memory";
        }
    }
    if (succeeded) *succeeded = done ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT Importer::GetLibraryName(BSTR serverFile, BSTR* name) {
    try {
        // Any failure, running out of memory included, gives an empty name and leaves LastError
        // unchanged.
        return Give(TypeLibXmlWriter::ReadLibraryName(Text(serverFile)), name);
    } catch (const std::bad_alloc&) {
        return Give(std::wstring(), name);
    }
}

HRESULT Importer::get_ImportDualInterfaces(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = dual_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT Importer::put_ImportDualInterfaces(VARIANT_BOOL value) {
    // Any non-zero value turns dual import on, whereas lateBinding_ keeps the VARIANT_BOOL exactly
    // as given.
    dual_ = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT Importer::get_LateBinding(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = lateBinding_;
    return S_OK;
}

HRESULT Importer::put_LateBinding(VARIANT_BOOL value) {
    lateBinding_ = value;
    return S_OK;
}

bool Importer::Import(const std::wstring& serverFile, const std::wstring& classPrefix,
                      const std::optional<CLSID>& classId) {
    // The name is cleared first and set only once the description is written, so a failed import
    // leaves LibName empty.
    libraryName_.clear();
    TemporaryFile description;
    if (description.Path().empty()) {
        lastError_ = L"Can't create a temporary file";
        return false;
    }
    XmlDocument descriptionDocument, templateDocument;
    if (!descriptionDocument.Create() || !templateDocument.Create()) {
        lastError_ = L"Can't create XML parser object";
        return false;
    }
    TypeLibXmlWriter writer;
    writer.SetImportDualInterfaces(dual_);
    writer.SetLateBinding(lateBinding_);
    // With a class identifier, only that class and what it refers to are described; otherwise
    // every type is. The writer works in UTF-8, which is why its error text and name go through
    // Widen.
    const bool written = classId ? writer.DumpOneClass(serverFile, description.Path(), classPrefix, *classId)
                                 : writer.DumpComplete(serverFile, description.Path(), classPrefix);
    if (!written) {
        lastError_ = Widen(writer.ErrorText());
        return false;
    }
    libraryName_ = Widen(writer.LibraryName());
    return TransformInto(description.Path(), descriptionDocument, templateDocument);
}

bool Importer::TransformInto(const std::wstring& descriptionFile, XmlDocument& description,
                             XmlDocument& templateDocument) {
    // Read here and handed over as text: the parser's own loading of a file is several times
    // slower under Wine for a description of thousands of members.
    if (!description.LoadText(Widen(ReadUtf8File(descriptionFile)))) {
        lastError_ = L"Unknown error (1)";
        return false;
    }
    // Set before loading, so white-space-only text in the templates is kept instead of being
    // dropped by the parser.
    templateDocument.PreserveWhiteSpace();
    // The same template document is reloaded for each slot, and slot i's result goes to
    // outputs_[i]. An empty output path runs the transform but writes nothing. The first failing
    // slot stops the loop; files from earlier slots are already written.
    for (size_t i = 0; i < kTemplateSlots; ++i) {
        if (templates_[i].empty()) continue;
        if (!templateDocument.Load(templates_[i])) {
            lastError_ = L"Can't load " + templates_[i] + L" template, aborting";
            return false;
        }
        std::wstring result;
        if (!description.Transform(templateDocument, result)) {
            lastError_ = L"Error while transforming type lib into H file";
            return false;
        }
        if (!outputs_[i].empty()) WriteOutput(outputs_[i], UndoCharacterReferences(Ansi(result)));
    }
    return true;
}

}  // namespace typeforge
