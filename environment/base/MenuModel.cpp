/*
 * Holds the menu tree under a root item. Each item is owned through its parent's children vector
 * of unique_ptr, so removing an item frees its whole subtree. Each new item takes the next command
 * id from a counter starting at 1000. BuildBar turns the visible tree into a Windows menu bar,
 * creating a popup for each item with children and recording which item it belongs to, so
 * ItemForPopup and FillPopup can refill that popup later. Lookups by name and index, or by id,
 * walk the tree depth-first from the root.
 */
#include "base/MenuModel.h"

#include <algorithm>
#include <vector>

MenuModel::MenuModel() { root_.name = L"(root)"; }

MenuItem& MenuModel::Add(MenuItem& parent, const std::wstring& name, const std::wstring& caption,
                         const std::wstring& shortcut, int index) {
    auto item = std::make_unique<MenuItem>();
    item->name = name;
    item->caption = caption;
    item->shortcut = shortcut;
    item->index = index;
    // Ids only grow; Remove does not give them back.
    item->id = nextId_++;
    parent.children.push_back(std::move(item));
    // The returned reference stays valid as the vector grows, because the item lives on the heap
    // behind its unique_ptr.
    return *parent.children.back();
}

MenuItem& MenuModel::AddSeparator(MenuItem& parent, const std::wstring& name) {
    MenuItem& item = Add(parent, name, L"");
    item.separator = true;
    return item;
}

MenuItem& MenuModel::Insert(MenuItem& parent, size_t position, const std::wstring& name, const std::wstring& caption,
                            int index) {
    auto item = std::make_unique<MenuItem>();
    item->name = name;
    item->caption = caption;
    item->index = index;
    item->id = nextId_++;
    // A position past the end appends.
    position = std::min(position, parent.children.size());
    parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    return *parent.children[position];
}

namespace {

// Depth-first search for the item whose children hold child, compared by address.
MenuItem* ParentIn(MenuItem& item, const MenuItem& child) {
    for (auto& candidate : item.children) {
        if (candidate.get() == &child) return &item;
        if (MenuItem* found = ParentIn(*candidate, child)) return found;
    }
    return nullptr;
}

}  // namespace

MenuItem* MenuModel::ParentOf(const MenuItem& item) { return ParentIn(root_, item); }

bool MenuModel::Remove(const std::wstring& name, int index) {
    MenuItem* item = Find(name, index);
    // The root, or a name that is not found, has no parent and gives false.
    MenuItem* parent = item ? ParentOf(*item) : nullptr;
    if (!parent) return false;
    // Erasing the unique_ptr frees the item and everything below it.
    std::erase_if(parent->children, [&](const auto& child) { return child.get() == item; });
    return true;
}

MenuItem* MenuModel::FindIn(MenuItem& item, const std::wstring& name, int index) {
    // The first match in depth-first order wins, the root included. The index must match exactly,
    // so plain items use -1.
    if (item.name == name && item.index == index) return &item;
    for (auto& child : item.children)
        if (MenuItem* found = FindIn(*child, name, index)) return found;
    return nullptr;
}

MenuItem* MenuModel::Find(const std::wstring& name, int index) { return FindIn(root_, name, index); }

MenuItem* MenuModel::FindIdIn(MenuItem& item, UINT id) {
    if (item.id == id) return &item;
    for (auto& child : item.children)
        if (MenuItem* found = FindIdIn(*child, id)) return found;
    return nullptr;
}

MenuItem* MenuModel::FindById(UINT id) { return FindIdIn(root_, id); }

void MenuModel::FillPopup(HMENU menu, MenuItem& item) {
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);  // submenus too
    // Drops the records of popups whose handles no longer exist, such as those the deletion above
    // just destroyed.
    std::erase_if(popups_, [](const auto& entry) { return !IsMenu(entry.first); });
    for (auto& child : item.children) {
        // Hidden items are skipped entirely, so Windows positions can differ from positions in the
        // model.
        if (!child->visible) continue;
        if (child->separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = child->shortcut.empty() ? child->caption : child->caption + L"\t" + child->shortcut;
        const UINT state = (child->enabled ? MF_ENABLED : MF_GRAYED) | (child->checked ? MF_CHECKED : MF_UNCHECKED);
        if (!child->children.empty()) {
            // A submenu is built recursively, and its handle takes the place of the id, as
            // MF_POPUP requires.
            AppendMenuW(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(BuildPopup(*child)), text.c_str());
        } else {
            AppendMenuW(menu, MF_STRING | state, child->id, text.c_str());
            // Pictures go only to leaf items below the top level; entries directly on the bar get
            // none.
            if (HBITMAP picture = images_ && &item != &root_ ? images_(child->name) : nullptr) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_BITMAP;
                info.hbmpItem = picture;
                SetMenuItemInfoW(menu, child->id, FALSE, &info);
            }
        }
    }
}

HMENU MenuModel::BuildPopup(MenuItem& item) {
    HMENU menu = CreatePopupMenu();
    popups_.emplace_back(menu, &item);
    FillPopup(menu, item);
    return menu;
}

HMENU MenuModel::BuildBar() {
    // A new bar starts a fresh record of popups.
    popups_.clear();
    HMENU bar = CreateMenu();
    FillPopup(bar, root_);
    return bar;
}

MenuItem* MenuModel::ItemForPopup(HMENU menu) {
    for (auto& [handle, item] : popups_)
        if (handle == menu) return item;
    return nullptr;
}

void MenuModel::SetEnabled(const std::wstring& name, bool enabled, int index) {
    // The setters change only the model; Windows shows the change at the next build or fill.
    if (MenuItem* item = Find(name, index)) item->enabled = enabled;
}

void MenuModel::SetVisible(const std::wstring& name, bool visible, int index) {
    if (MenuItem* item = Find(name, index)) item->visible = visible;
}

void MenuModel::SetChecked(const std::wstring& name, bool checked, int index) {
    if (MenuItem* item = Find(name, index)) item->checked = checked;
}
