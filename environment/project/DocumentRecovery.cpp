/*
 * Saves, and later announces, emergency copies of unsaved code documents. UnsavedDocuments gathers
 * path and text, and KeepRecoveryCopies writes them into a fresh time-named folder with an index,
 * then leaves a note naming that folder under the root. At the next start
 * AnnounceRecoveredDocuments reads and deletes the note through TakeRecoveryNote.
 * ForgetRecoveryNote deletes the note after a normal end, so nothing is announced.
 */
#include "project/DocumentRecovery.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <set>

#include "project/clsDocuments.h"
#include "base/Prompter.h"

namespace {

// Writes a byte order mark and then the UTF-8 text, replacing any file already there; returns true
// only when every byte was written. Empty text still gives a file holding just the mark.
bool WriteUtf8(const std::wstring& path, const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes = "\xEF\xBB\xBF";
    const size_t start = bytes.size();
    bytes.resize(start + static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data() + start, size, nullptr, nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

constexpr wchar_t kNoteName[] = L"last_run.txt";

std::wstring NameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A path ending in a slash, or an empty path, is copied as "untitled".
    return name.empty() ? L"untitled" : name;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> UnsavedDocuments(clsDocuments& documents) {
    // Only documents that exist, have a window handle and are dirty are kept.
    std::vector<std::pair<std::wstring, std::wstring>> unsaved;
    for (const auto& document : documents.Documents())
        if (document && document->Handle() && document->tBox().Dirty())
            unsaved.emplace_back(document->m_FileName, document->tBox().Text());
    return unsaved;
}

std::wstring KeepRecoveryCopies(const std::vector<std::pair<std::wstring, std::wstring>>& unsaved,
                                const std::wstring& root) {
    if (unsaved.empty()) return L"";
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u-%02u-%02u_%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    std::wstring folder = root + L"\\" + stamp;
    // Makes the root and any missing parents; its result is not checked because CreateDirectoryW
    // below reports any failure.
    SHCreateDirectoryExW(nullptr, root.c_str(), nullptr);
    // When the time-named folder already exists, the next tries are stamp_2 up to stamp_99; after
    // that, or on any other error, nothing is kept and empty is returned.
    for (int attempt = 2; !CreateDirectoryW(folder.c_str(), nullptr); ++attempt) {
        if (GetLastError() != ERROR_ALREADY_EXISTS || attempt > 99) return L"";
        folder = root + L"\\" + stamp + L"_" + std::to_wstring(attempt);
    }
    std::wstring index;
    std::set<std::wstring> used;
    for (const auto& [path, text] : unsaved) {
        // Two documents of the same name from different folders get different copies.
        std::wstring name = NameOf(path);
        // Three copies of a.cpp become a.cpp, 2_a.cpp and 3_a.cpp.
        for (int n = 2; !used.insert(name).second; ++n) name = std::to_wstring(n) + L"_" + NameOf(path);
        // Only copies actually written get an index line of name, tab and original path.
        if (WriteUtf8(folder + L"\\" + name, text)) index += name + L"\t" + path + L"\r\n";
    }
    WriteUtf8(folder + L"\\recovered.txt", index);
    // The note is written even if some copies failed, so the folder is still announced.
    WriteUtf8(root + L"\\" + kNoteName, folder);
    return folder;
}

std::wstring DefaultRecoveryRoot() {
    wchar_t base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base))) {
        GetTempPathW(MAX_PATH, base);
    }
    return std::wstring(base) + L"\\Quillon\\Recovery";
}

void ForgetRecoveryNote(const std::wstring& root) { DeleteFileW((root + L"\\" + kNoteName).c_str()); }

std::wstring TakeRecoveryNote(const std::wstring& root) {
    const std::wstring note = root + L"\\" + kNoteName;
    HANDLE file = CreateFileW(note.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"";
    char bytes[4096];
    DWORD read = 0;
    // Reads at most 4096 bytes; the note is deleted straight after, so it is announced at most
    // once.
    ReadFile(file, bytes, sizeof bytes, &read, nullptr);
    CloseHandle(file);
    DeleteFileW(note.c_str());
    std::string text(bytes, read);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring folder(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), folder.data(), size);
    return folder;
}

void AnnounceRecoveredDocuments(const std::wstring& root) {
    const std::wstring folder = TakeRecoveryNote(root);
    // A note whose folder has since been removed is dropped without asking.
    if (folder.empty() || GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    const int answer = CurrentPrompter().Message(
        nullptr,
        L"Quillon did not end normally last time. Copies of the documents that were not saved are in\r\n" + folder +
            L"\r\nOpen that folder now?",
        kProgramTitle, MB_YESNO | MB_ICONEXCLAMATION);
    if (answer == IDYES) ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
