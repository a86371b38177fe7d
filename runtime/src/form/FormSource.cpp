/*
 * Gathers the two byte streams a form needs, its description text and its blob table. They come
 * either from a module's FORM and FORMDATA resources or from a form file and the .dtx file beside
 * it. Both resources must be present, but a missing blob file is accepted and stands as an empty
 * table. Each failure sets a readable message in error and returns false.
 */
#include "quil/form/FormSource.h"

#include <memory>

#include "TextConversion.h"

namespace quil::form {
namespace {

// Lets a unique_ptr close a Win32 file handle when it goes out of scope.
struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

std::string NameForMessage(const char* name) {
    // Integer resource IDs are not strings, so they are shown as their number, as in "#12".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

bool LoadResourceBytes(HMODULE module, const char* name, const char* type, std::string& out,
                       std::string& error) {
    HRSRC info = FindResourceA(module, name, type);
    if (!info) {
        error = std::string("no ") + type + " resource named " + NameForMessage(name);
        return false;
    }
    const DWORD size = SizeofResource(module, info);
    HGLOBAL loaded = LoadResource(module, info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        error = std::string("the ") + type + " resource " + NameForMessage(name) + " cannot be loaded";
        return false;
    }
    // The locked bytes belong to the module; copying them gives out its own storage.
    out.assign(static_cast<const char*>(bytes), size);
    return true;
}

enum class Missing { IsError, IsAllowed };

bool ReadWholeFile(const std::wstring& path, std::string& out, std::string& error, Missing missing,
                   bool& found) {
    // Cleared first, so a caller that reuses the flag never sees a value left from an earlier
    // call.
    found = false;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not a handle that can be closed, so it is taken out of the
        // closer's hands.
        file.release();
        const DWORD code = GetLastError();
        // A missing file or folder counts as success only when the caller allows it, and found
        // then stays false.
        if (missing == Missing::IsAllowed && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND))
            return true;
        error = "cannot open " + quil::text::Narrow(path.c_str()) + " (system error " + std::to_string(code) + ")";
        return false;
    }
    LARGE_INTEGER size{};
    // Sizes beyond 0x7FFFFFFF are refused, so each read size in the loop always fits in a DWORD.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) {
        error = "cannot read the size of " + quil::text::Narrow(path.c_str()) + ", or it is over 2 GB";
        return false;
    }
    out.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < out.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(out.size() - done);
        // A read that returns no bytes before the full size is reached ends the loop as a failure
        // rather than spinning.
        if (!ReadFile(file.get(), out.data() + done, want, &got, nullptr) || got == 0) {
            error = "cannot read " + quil::text::Narrow(path.c_str()) + " (system error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        done += got;
    }
    found = true;
    return true;
}

}  // namespace

bool LoadFormResources(HMODULE module, const char* name, FormSourceBytes& out, std::string& error) {
    if (!name) {
        error = "no form name";
        return false;
    }
    // Short-circuits: FORMDATA is looked for only once FORM is found, so error names whichever
    // resource was missing.
    return LoadResourceBytes(module, name, "FORM", out.text, error) &&
           LoadResourceBytes(module, name, "FORMDATA", out.blobs, error);
}

std::wstring BlobFilePathFor(const std::wstring& formPath) {
    const std::size_t slash = formPath.find_last_of(L"\\/");
    const std::size_t dot = formPath.find_last_of(L'.');
    // When the file name itself has no dot, the extension is appended: C:\a.b\form gives
    // C:\a.b\form.dtx, while main.frm gives main.dtx.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return formPath + L".dtx";
    return formPath.substr(0, dot) + L".dtx";
}

bool LoadFormFiles(const wchar_t* formPath, FormSourceBytes& out, std::string& error) {
    if (!formPath || !*formPath) {
        error = "no form file name";
        return false;
    }
    bool found = false;
    if (!ReadWholeFile(formPath, out.text, error, Missing::IsError, found)) return false;
    if (!ReadWholeFile(BlobFilePathFor(formPath), out.blobs, error, Missing::IsAllowed, found)) return false;
    // Four zero bytes make a blob table whose count is zero.
    if (!found) out.blobs.assign(4, '\0');
    return true;
}

}  // namespace quil::form
