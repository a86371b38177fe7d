// The environment's menus as data: items named as in the menu tree (with an index for
// item arrays such as mnuFileMRU(3)), with caption, shortcut text, visibility, enabling,
// check mark and tag. The main window builds its Windows menus from the model, so items
// can be hidden (which a Windows menu cannot do) and commands are found by name.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MenuItem {
    std::wstring name;
    int index = -1;  // for item arrays
    std::wstring caption;
    std::wstring shortcut;  // shown after a tab, e.g. "Ctrl+N"
    bool separator = false;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::wstring tag;
    UINT id = 0;
    std::vector<std::unique_ptr<MenuItem>> children;
};

class MenuModel {
public:
    MenuModel();
    MenuItem& Root() { return root_; }

    MenuItem& Add(MenuItem& parent, const std::wstring& name, const std::wstring& caption,
                  const std::wstring& shortcut = L"", int index = -1);
    MenuItem& AddSeparator(MenuItem& parent, const std::wstring& name);
    // Inserts an item among parent's children at position (clamped to the end).
    MenuItem& Insert(MenuItem& parent, size_t position, const std::wstring& name, const std::wstring& caption,
                     int index = -1);
    // Removes the item (and what it holds); false when there is none.
    bool Remove(const std::wstring& name, int index = -1);
    MenuItem* ParentOf(const MenuItem& item);

    MenuItem* Find(const std::wstring& name, int index = -1);
    MenuItem* FindById(UINT id);
    // A menu bar (or pop-up) of the visible items under item.
    HMENU BuildBar();
    HMENU BuildPopup(MenuItem& item);
    // Refreshes the entries of a pop-up that Windows shows for item.
    void FillPopup(HMENU menu, MenuItem& item);
    MenuItem* ItemForPopup(HMENU menu);

    // Gives menu items the picture keyed by their name, when there is one.
    void SetImageSource(std::function<HBITMAP(const std::wstring&)> source) { images_ = std::move(source); }

    void SetEnabled(const std::wstring& name, bool enabled, int index = -1);
    void SetVisible(const std::wstring& name, bool visible, int index = -1);
    void SetChecked(const std::wstring& name, bool checked, int index = -1);

private:
    MenuItem* FindIn(MenuItem& item, const std::wstring& name, int index);
    MenuItem* FindIdIn(MenuItem& item, UINT id);

    MenuItem root_;
    UINT nextId_ = 1000;
    std::vector<std::pair<HMENU, MenuItem*>> popups_;
    std::function<HBITMAP(const std::wstring&)> images_;
};
