/*
 * Owns the open drop-downs in the order they opened and closes them in cascades. Closing one first
 * deselects its selected items, and Deselect closes the drop-down showing each of their sub-menus,
 * down every level. Hit tests search from the newest drop-down.
 */
#include "designer/MenuPopups.h"

#include <algorithm>

#include "designer/frmMenuPopup.h"

MenuPopups::MenuPopups() = default;
MenuPopups::~MenuPopups() { CloseAll(); }

frmMenuPopup& MenuPopups::Add(std::unique_ptr<frmMenuPopup> popup) {
    // An open drop-down with the same key is closed and replaced.
    if (frmMenuPopup* same = Find(popup->Key())) Close(*same);
    open_.push_back(std::move(popup));
    return *open_.back();
}

frmMenuPopup* MenuPopups::Showing(const clsMenuItem& holder) const {
    for (const auto& popup : open_)
        if (&popup->Holder() == &holder) return popup.get();
    return nullptr;
}

frmMenuPopup* MenuPopups::Find(const std::wstring& key) const {
    for (const auto& popup : open_)
        if (popup->Key() == key) return popup.get();
    return nullptr;
}

frmMenuPopup* MenuPopups::At(POINT screen) const {
    // Newest first, so a nested drop-down lying over its parent wins; two pixels are trimmed off
    // each side.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        RECT place{};
        if (!GetWindowRect((*it)->Handle(), &place)) continue;
        place.left += 2;
        place.right -= 2;
        if (screen.x >= place.left && screen.x <= place.right && screen.y >= place.top && screen.y <= place.bottom)
            return it->get();
    }
    return nullptr;
}

void MenuPopups::Deselect(clsMenuItem& item) {
    item.Selected = false;
    if (frmMenuPopup* popup = Showing(item)) Close(*popup);
}

void MenuPopups::Close(frmMenuPopup& popup) {
    for (auto& item : popup.Menu().SubItems)
        if (item->Selected) Deselect(*item);
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& open) { return open.get() == &popup; });
    if (it == open_.end()) return;
    // Moved out before the erase, so the drop-down is destroyed only after it has left the list.
    std::unique_ptr<frmMenuPopup> closing = std::move(*it);
    open_.erase(it);
}

void MenuPopups::CloseAllBut(const clsMenuItem* top) {
    // The search starts again after each Close, since a cascade may erase other entries and leave
    // the iterator stale.
    for (;;) {
        const auto stray = std::find_if(open_.begin(), open_.end(),
                                        [&](const auto& popup) { return &popup->Holder().TopItem() != top; });
        if (stray == open_.end()) return;
        Close(**stray);
    }
}
