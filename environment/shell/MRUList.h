// clsMRUList: the recently opened projects, kept in the settings ("MRU List", File1..File9)
// and shown as numbered items (mnuFileMRU) above Exit in the File menu.
#pragma once

#include <string>
#include <vector>

#include "base/MenuModel.h"

class clsMRUList {
public:
    void Init(int maximum, MenuModel* menus);
    void Load();
    void Add(const std::wstring& path);
    void Remove(const std::wstring& path);
    void Save();

    int Count() const;
    std::wstring FileName(int index) const;  // 1-based; empty outside 1..Count
    std::wstring Caption(int index) const;

    // For tests: the folder that counts as current when shortening paths.
    void SetCurrentFolder(const std::wstring& folder) { currentFolder_ = folder; }

private:
    void MakeMenu__();
    std::wstring CurrentFolder() const;

    static constexpr wchar_t kSection[] = L"MRU List";
    int maximum_ = 0;
    std::vector<std::wstring> entries_;  // entries_[0] is entry 1
    MenuModel* menus_ = nullptr;
    std::wstring currentFolder_;
};

// The shortened form of a path for the menu (see the recent-files rules).
std::wstring AbbreviateFile__(const std::wstring& path, const std::wstring& currentFolder);
