/*
 * Gathers what is shown about one file. SetFullPathName makes the path absolute, then Refresh
 * fills the public fields from a directory search. Refresh rebuilds the folder part in its stored
 * letter case through ProperCasePath and adds short names, compressed size, and the shell's
 * display name, type name and icon. The icon belongs to the object and is destroyed on the next
 * refresh and in the destructor. The static helpers turn byte counts into KB/MB/GB text and
 * convert dates between FILETIME, OLE date and locale text.
 */
#include "base/FileInfo.h"

#include <oleauto.h>
#include <shellapi.h>

#include <cstdio>
#include <cwctype>

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    // Only spaces are trimmed; tabs and other blanks stay.
    size_t first = 0, last = text.size();
    while (first < last && text[first] == L' ') ++first;
    while (last > first && text[last - 1] == L' ') --last;
    return text.substr(first, last - first);
}

// The system's file search takes "*" and "?" as wildcards: such a name would be answered
// with whatever file matches first, and no file can have that name. (The "\\?\" that starts
// a long path is no wildcard.)
bool HasWildcard(const std::wstring& path) {
    // rfind at 0 is a starts-with test; when the path starts with the long-path prefix, the search
    // begins after its four characters, so its "?" is not counted.
    const size_t from = path.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
    return path.find_first_of(L"*?", from) != std::wstring::npos;
}

// n with thousands separators, as "#,##0" shows it.
std::wstring Grouped(unsigned long long n) {
    std::wstring digits = std::to_wstring(n);
    // Commas are inserted from the right every three digits: 1234567 has 7 digits, so i=4 gives
    // "1234,567", then i=1 gives "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), L",");
    return digits;
}

std::wstring Fixed(double value, int decimals) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, value);
    return text;
}

}  // namespace

CFileInfo::~CFileInfo() {
    if (icon_) DestroyIcon(icon_);
}

std::wstring CFileInfo::TrimNull(const std::wstring& text) {
    // With an embedded NUL the text is cut there and not trimmed; without one, surrounding spaces
    // are trimmed.
    const size_t nul = text.find(L'\0');
    return nul == std::wstring::npos ? Trimmed(text) : text.substr(0, nul);
}

std::wstring CFileInfo::FormatFileSize(unsigned long long n) {
    // Below 1024 only the grouped count is shown, e.g. "500 bytes".
    if (n < 1024) return Grouped(n) + L" bytes";
    const unsigned long long k = n / 1024;
    std::wstring shown;
    // The branch is chosen by whole kilobytes k. For example, 1500 bytes gives k=1, then
    // 1500/1024=1.4648 gives "1.46KB (1,500 bytes)". From k=1000 on, MB is used, and from
    // k=1000000, GB.
    if (k <= 9) shown = Fixed(static_cast<double>(n) / 1024, 2) + L"KB";
    else if (k <= 99) shown = Fixed(static_cast<double>(n) / 1024, 1) + L"KB";
    else if (k <= 999) shown = Fixed(static_cast<double>(n) / 1024, 0) + L"KB";
    else if (k <= 9999) shown = Fixed(static_cast<double>(n) / 1048576, 2) + L"MB";
    else if (k <= 99999) shown = Fixed(static_cast<double>(n) / 1048576, 1) + L"MB";
    else if (k <= 999999) shown = Fixed(static_cast<double>(n) / 1048576, 0) + L"MB";
    else shown = Fixed(static_cast<double>(n) / 1048576 / 1024, 2) + L"GB";
    return shown + L" (" + Grouped(n) + L" bytes)";
}

std::wstring CFileInfo::FormatFileDate(double date) {
    SYSTEMTIME time{};
    // A date that cannot be converted gives empty text.
    if (!VariantTimeToSystemTime(date, &time)) return L"";
    wchar_t day[128] = {}, clock[64] = {};
    // Uses the user's long date format followed by their time format, joined by a space.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, day, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 64);
    return std::wstring(day) + L" " + clock;
}

double CFileInfo::FileTimeToDouble(const FILETIME& time, bool toLocal) {
    FILETIME source = time;
    // Converts from UTC to local time only when asked; otherwise the time is used as given. If the
    // last conversion fails, the result stays 0.
    if (toLocal) FileTimeToLocalFileTime(&time, &source);
    SYSTEMTIME fields{};
    FileTimeToSystemTime(&source, &fields);
    double date = 0;
    SystemTimeToVariantTime(&fields, &date);
    return date;
}

// Works recursively: each level resolves its parent first, then searches for the folder itself to
// get its stored name. An empty result means some level was missing, was not a folder, or held a
// wildcard. Trace for "c:\temp\x": "c:\temp\" drops its backslash to "c:\temp", whose parent "c:\"
// returns "C:\". Searching "c:\temp" gives "Temp", so the parent is "C:\Temp", and searching the
// whole path gives "C:\Temp\X".
std::wstring CFileInfo::ProperCasePath(const std::wstring& rawFolder) {
    std::wstring folder = rawFolder;
    // A drive root such as "c:\" ends the recursion, upper-cased.
    if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, L":\\") == 0) return Upper(folder);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    const size_t slash = folder.rfind(L'\\');
    // No backslash left, e.g. "c:", also ends it, upper-cased.
    if (slash == std::wstring::npos) return Upper(folder);
    if (folder.rfind(L"\\\\", 0) == 0) {
        // \\server\share and nothing after it stays as it is.
        const size_t server = folder.find(L'\\', 2);
        // A bare "\\server" or "\\server\share" ends the recursion with the case as given.
        if (server == std::wstring::npos || folder.find(L'\\', server + 1) == std::wstring::npos) return folder;
    }
    // A wildcard would match some other entry, so the path is refused.
    if (HasWildcard(folder)) return L"";
    const std::wstring parent = ProperCasePath(folder.substr(0, slash + 1));
    if (parent.empty()) return L"";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return L"";
    FindClose(search);
    // A file standing where a folder should be gives an empty result.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return L"";
    // A drive root already ends in a backslash.
    return parent + (parent.back() == L'\\' ? L"" : L"\\") + TrimNull(std::wstring(found.cFileName, wcsnlen(found.cFileName, MAX_PATH)));
}

void CFileInfo::SetFullPathName(const std::wstring& path) {
    wchar_t full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    // Zero means failure and a larger value is the size needed. Either way the old path and fields
    // stay untouched.
    if (length == 0 || length > MAX_PATH) return;
    fullPathName_ = full;
    Refresh();
}

void CFileInfo::Refresh() {
    if (HasWildcard(fullPathName_)) {
        FileExists = PathExists = false;
        return;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(fullPathName_.c_str(), &found);
    // When nothing is found, only FileExists changes; the other fields keep their previous values.
    if (search == INVALID_HANDLE_VALUE) {
        FileExists = false;
        return;
    }
    FindClose(search);
    FileExists = PathExists = true;
    // The size is kept as the search gives it, in low and high 32-bit halves.
    FileSize = found.nFileSizeLow;
    FileSizeHigh = found.nFileSizeHigh;
    Attributes = found.dwFileAttributes;
    CreationTime = FileTimeToDouble(found.ftCreationTime, true);
    LastAccessTime = FileTimeToDouble(found.ftLastAccessTime, true);
    ModifyTime = FileTimeToDouble(found.ftLastWriteTime, true);
    FileName = TrimNull(std::wstring(found.cFileName, wcsnlen(found.cFileName, MAX_PATH)));

    const size_t slash = fullPathName_.rfind(L'\\');
    FilePath = ProperCasePath(slash == std::wstring::npos ? fullPathName_ : fullPathName_.substr(0, slash));
    if (FilePath.empty() || FilePath.back() != L'\\') FilePath += L'\\';
    // After this, later calls work on the stored-case path.
    fullPathName_ = FilePath + FileName;

    const size_t dot = FileName.rfind(L'.');
    // The extension is the text after the last dot, so "a.tar.gz" gives "gz"; a name with no dot
    // gives an empty extension.
    FileExtension = dot == std::wstring::npos ? L"" : FileName.substr(dot + 1);
    wchar_t shortPath[MAX_PATH + 1] = {};
    const DWORD shortLength = GetShortPathNameW(fullPathName_.c_str(), shortPath, MAX_PATH);
    // Falls back to the long path when the system gives no short path or one that does not fit.
    ShortPathName = shortLength && shortLength <= MAX_PATH ? shortPath : fullPathName_;
    // Without an alternate 8.3 name, the long name upper-cased stands in.
    ShortName = found.cAlternateFileName[0] ? std::wstring(found.cAlternateFileName) : Upper(FileName);
    const size_t shortSlash = ShortPathName.rfind(L'\\');
    ShortPath = shortSlash == std::wstring::npos ? L"" : ShortPathName.substr(0, shortSlash + 1);
    DWORD high = 0;
    // The low half is returned and the high half comes back through the out parameter.
    CompressedFileSize = GetCompressedFileSizeW(fullPathName_.c_str(), &high);
    CompressedFileSizeHigh = high;

    // The previous icon is released before a new one is taken, so only one is owned at a time.
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
    SHFILEINFOW shell{};
    if (SHGetFileInfoW(fullPathName_.c_str(), 0, &shell, sizeof shell, SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ICON)) {
        DisplayName = shell.szDisplayName;
        TypeName = shell.szTypeName;
        icon_ = shell.hIcon;
    }
    // Without a shell type name, the extension makes one: "txt" gives "TXT File", and no extension
    // gives just "File" after trimming.
    if (Trimmed(TypeName).empty()) TypeName = Trimmed(Upper(FileExtension) + L" File");
}
