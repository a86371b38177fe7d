/*
 * Keeps a fixed number of recent paths in the "MRU List" settings section as File1, File2 and so
 * on, and mirrors them into the numbered mnuFileMRU menu slots. Init must run first, since every
 * other method indexes entries_ up to maximum_; Add and Remove each save all slots and rebuild the
 * menu.
 */
#include "shell/MRUList.h"

#include <windows.h>

#include "base/CommandLine.h"
#include "base/Settings.h"

// Paths under 20 characters stay whole, and a path in the current folder shows only its file name;
// otherwise "C:\Projects\Demo\app.qcp" keeps the root "C:\" and the innermost folder "Demo",
// giving "C:\...\Demo\app.qcp".
std::wstring AbbreviateFile__(const std::wstring& path, const std::wstring& currentFolder) {
    if (path.size() < 20) return path;
    const std::wstring folder = ExtractPath(path);
    if (EqualsNoCase(folder, currentFolder)) return ExtractFilename(path);
    std::wstring shortened = folder.substr(0, 2);
    if (folder.size() > 2 && folder[2] == L'\\') {
        shortened += L'\\';
    } else {
        // Without a drive root, as in "\\server\share\x\f.qcp", the prefix runs to the backslash
        // after the server name, here "\\server\".
        const size_t server = folder.find(L'\\', 2);
        if (server != std::wstring::npos) shortened = folder.substr(0, server + 1);
    }
    // The innermost folder: between the last two backslashes of the folder part.
    std::wstring inner = folder.substr(0, folder.empty() ? 0 : folder.size() - 1);
    inner = ExtractFilename(inner);
    return shortened + L"...\\" + inner + L"\\" + ExtractFilename(path);
}

void clsMRUList::Init(int maximum, MenuModel* menus) {
    // A zero or negative maximum leaves no slots, and Add then does nothing.
    maximum_ = maximum > 0 ? maximum : 0;
    entries_.assign(static_cast<size_t>(maximum_), std::wstring());
    menus_ = menus;
}

void clsMRUList::Load() {
    for (int i = 0; i < maximum_; ++i)
        entries_[static_cast<size_t>(i)] =
            Trim(SettingsStore::Instance().GetString(kSection, L"File" + std::to_wstring(i + 1), L""));
    MakeMenu__();
}

void clsMRUList::Add(const std::wstring& rawPath) {
    if (maximum_ == 0) return;
    const std::wstring path = Trim(rawPath);
    int found = -1;
    for (int i = 0; i < maximum_ && found < 0; ++i)
        if (!entries_[static_cast<size_t>(i)].empty() && EqualsNoCase(entries_[static_cast<size_t>(i)], path)) found = i;
    // Matching ignores case; a known path moves to the front (A,B,C plus C gives C,A,B), and a new
    // one shifts all down, dropping the last (A,B,C plus D gives D,A,B).
    if (found >= 0) {
        const std::wstring kept = entries_[static_cast<size_t>(found)];
        for (int i = found; i > 0; --i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i - 1)];
        entries_[0] = kept;
    } else {
        for (int i = maximum_ - 1; i > 0; --i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i - 1)];
        entries_[0] = path;
    }
    Save();
    MakeMenu__();
}

void clsMRUList::Remove(const std::wstring& path) {
    for (int i = 0; i < maximum_; ++i) {
        if (entries_[static_cast<size_t>(i)].empty() || !EqualsNoCase(entries_[static_cast<size_t>(i)], path)) continue;
        for (int j = i; j < maximum_ - 1; ++j) entries_[static_cast<size_t>(j)] = entries_[static_cast<size_t>(j + 1)];
        entries_[static_cast<size_t>(maximum_ - 1)].clear();
        Save();
        MakeMenu__();
        return;
    }
}

void clsMRUList::Save() {
    // Only an entry equal to the one just before it is cleared, and the cleared slot is still
    // written as an empty string.
    for (int i = 0; i < maximum_ - 1; ++i) {
        const std::wstring& entry = entries_[static_cast<size_t>(i)];
        std::wstring& next = entries_[static_cast<size_t>(i + 1)];
        if (!entry.empty() && EqualsNoCase(entry, next)) next.clear();
    }
    for (int i = 0; i < maximum_; ++i)
        SettingsStore::Instance().SaveString(kSection, L"File" + std::to_wstring(i + 1), entries_[static_cast<size_t>(i)]);
}

int clsMRUList::Count() const {
    int count = 0;
    for (const auto& entry : entries_) count += entry.empty() ? 0 : 1;
    return count;
}

std::wstring clsMRUList::FileName(int index) const {
    if (index < 1 || index > Count()) return L"";
    return entries_[static_cast<size_t>(index - 1)];
}

std::wstring clsMRUList::Caption(int index) const {
    if (index < 1 || index > Count()) return L"";
    return AbbreviateFile__(entries_[static_cast<size_t>(index - 1)], CurrentFolder());
}

std::wstring clsMRUList::CurrentFolder() const {
    // A folder set for tests wins; otherwise the working directory is used, with a trailing
    // backslash added.
    if (!currentFolder_.empty()) return currentFolder_;
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring text(folder);
    if (!text.empty() && text.back() != L'\\') text += L'\\';
    return text;
}

void clsMRUList::MakeMenu__() {
    if (!menus_) return;
    const std::wstring folder = CurrentFolder();
    menus_->SetVisible(L"mnuFileBar6", false);
    int n = 0;
    for (const auto& entry : entries_) {
        if (entry.empty()) continue;
        if (MenuItem* item = menus_->Find(L"mnuFileMRU", n)) {
            item->caption = L"&" + std::to_wstring(n + 1) + L" " + AbbreviateFile__(entry, folder);
            item->visible = true;
            item->tag = entry;
        }
        menus_->SetVisible(L"mnuFileBar6", true);
        ++n;
    }
    // Items are numbered among non-empty entries only; slots n through maximum_ are hidden so a
    // shorter list leaves no stale items.
    for (int i = n; i <= maximum_; ++i) menus_->SetVisible(L"mnuFileMRU", false, i);
}
