/*
 * Reads and writes string values in one INI file through the Windows private profile functions.
 * RecentFileList keeps a most-recent-first list in one section under the keys File1 up to
 * File<maximum>. Each Add reads the whole list, edits it in memory and writes every slot back.
 */
#include "shell/PrivateIni.h"

#include <windows.h>

#include "shell/CommandLine.h"
#include "shell/ErrorReporter.h"

PrivateIni PrivateIni::InProgramFolder(const std::wstring& name) { return PrivateIni(ProgramFolder() + L"\\" + name); }

std::wstring PrivateIni::Get(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const {
    // A missing key yields the fallback, and values longer than 2048 characters are cut short.
    wchar_t value[2048] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), value, 2048, path_.c_str());
    return value;
}

bool PrivateIni::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) != FALSE;
}

std::vector<std::wstring> RecentFileList::Files() const {
    std::vector<std::wstring> files;
    for (int i = 1; i <= maximum_; ++i) {
        // Blank slots are skipped, so gaps in the numbering close up on the next Add.
        const std::wstring file = Trim(ini_.Get(section_, L"File" + std::to_wstring(i)));
        if (!file.empty()) files.push_back(file);
    }
    return files;
}

void RecentFileList::Add(const std::wstring& path) {
    std::vector<std::wstring> files = Files();
    // A path already in the list, in any letter case, is removed so that it appears only once, at
    // the top.
    std::erase_if(files, [&](const std::wstring& file) { return EqualsNoCase(file, path); });
    files.insert(files.begin(), path);
    if (static_cast<int>(files.size()) > maximum_) files.resize(static_cast<size_t>(maximum_));
    // Slots past the list's end are written empty, so entries that were pushed out disappear.
    for (int i = 1; i <= maximum_; ++i)
        ini_.Set(section_, L"File" + std::to_wstring(i), i <= static_cast<int>(files.size()) ? files[static_cast<size_t>(i - 1)] : L"");
}
