/*
 * Wraps the Windows profile functions over one ini file. Get reads a value with a fallback. Set
 * writes a value, first converting the file to UTF-16 when the section, key or value holds
 * non-ASCII characters. RecentFileList keeps its paths under keys File1 to FileN of one section,
 * newest first.
 */
#include "base/PrivateIni.h"

#include <windows.h>

#include <string>

#include "base/CommandLine.h"
#include "base/ErrorReporter.h"

PrivateIni PrivateIni::InProgramFolder(const std::wstring& name) { return PrivateIni(ProgramFolder() + L"\\" + name); }

std::wstring PrivateIni::Get(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const {
    wchar_t value[2048] = {};
    // The fallback is returned when the key is missing; longer values are cut to the
    // 2048-character buffer.
    GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), value, 2048, path_.c_str());
    return value;
}

namespace {

bool IsAscii(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x80) return false;
    return true;
}

// The profile functions write a file in the code page unless it is already UTF-16: a path
// with characters outside the code page would come back as "?". Such a file is made
// UTF-16 first (keeping what it holds); they then keep writing it so.
void MakeUnicode(const std::wstring& path) {
    // Opened exclusively, and created when missing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // A file of 1 MiB or more is not read and is rewritten as if it were empty.
    std::string bytes(static_cast<size_t>(size.QuadPart < (1 << 20) ? size.QuadPart : 0), '\0');
    DWORD got = 0;
    if (!bytes.empty() && !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
    // FF FE is the UTF-16 little-endian mark, so the file is already Unicode and is left alone.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        CloseHandle(file);
        return;
    }
    std::wstring text;
    if (!bytes.empty()) {
        // Decoded with the ANSI code page; the first call sizes the buffer and the second call
        // fills it.
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        text.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    }
    // The mark is put first and the whole file is rewritten from the start; SetEndOfFile cuts off
    // any leftover bytes.
    text.insert(text.begin(), L'\xFEFF');
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    DWORD put = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &put, nullptr);
    SetEndOfFile(file);
    CloseHandle(file);
}

}  // namespace

bool PrivateIni::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
    // Pure ASCII writes leave the file's encoding as it is.
    if (!IsAscii(value) || !IsAscii(key) || !IsAscii(section)) MakeUnicode(path_);
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) != FALSE;
}

std::vector<std::wstring> RecentFileList::Files() const {
    std::vector<std::wstring> files;
    for (int i = 1; i <= maximum_; ++i) {
        // Empty slots are skipped, so gaps do not appear in the list.
        const std::wstring file = Trim(ini_.Get(section_, L"File" + std::to_wstring(i)));
        if (!file.empty()) files.push_back(file);
    }
    return files;
}

void RecentFileList::Add(const std::wstring& path) {
    std::vector<std::wstring> files = Files();
    // Removing matches regardless of case and then putting the path first moves an existing entry
    // to the top instead of doubling it.
    std::erase_if(files, [&](const std::wstring& file) { return EqualsNoCase(file, path); });
    files.insert(files.begin(), path);
    if (static_cast<int>(files.size()) > maximum_) files.resize(static_cast<size_t>(maximum_));
    // Every slot is rewritten, and slots past the list's end are emptied.
    for (int i = 1; i <= maximum_; ++i)
        ini_.Set(section_, L"File" + std::to_wstring(i), i <= static_cast<int>(files.size()) ? files[static_cast<size_t>(i - 1)] : L"");
}
