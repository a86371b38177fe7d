// The menu bar's open drop-downs, in the order they opened, each known by its key. Every
// drop-down and the bar share this one collection: clearing an item's selection closes the
// item's drop-down, and closing a drop-down clears the selection of its items (so the ones
// below it close too).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/clsMenu.h"

class frmMenuPopup;

class MenuPopups {
public:
    MenuPopups();
    ~MenuPopups();
    MenuPopups(const MenuPopups&) = delete;
    MenuPopups& operator=(const MenuPopups&) = delete;

    // Keeps an opened drop-down (one with the same key is closed first).
    frmMenuPopup& Add(std::unique_ptr<frmMenuPopup> popup);
    // The open drop-down showing the item's sub-menu, or null.
    frmMenuPopup* Showing(const clsMenuItem& holder) const;
    frmMenuPopup* Find(const std::wstring& key) const;
    // The drop-down whose window, less 2 pixels at the left and right, holds the screen
    // point (the latest opened first, as it lies on top), or null.
    frmMenuPopup* At(POINT screen) const;
    frmMenuPopup* Last() const { return open_.empty() ? nullptr : open_.back().get(); }
    bool Empty() const { return open_.empty(); }
    size_t Count() const { return open_.size(); }

    void Deselect(clsMenuItem& item);
    void Close(frmMenuPopup& popup);
    // Closes every drop-down that does not lie below the item on the bar (all when null).
    void CloseAllBut(const clsMenuItem* top);
    void CloseAll() { CloseAllBut(nullptr); }

private:
    std::vector<std::unique_ptr<frmMenuPopup>> open_;
};
