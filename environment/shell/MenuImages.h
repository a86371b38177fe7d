// imgMenu: the keyed pictures of the menus. Document windows take their icons from it, the
// status bar its hourglass, and add-ins add their toolbar pictures to it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>

class MenuImages {
public:
    MenuImages();
    ~MenuImages();
    MenuImages(const MenuImages&) = delete;
    MenuImages& operator=(const MenuImages&) = delete;

    HIMAGELIST Handle() const { return list_; }
    // The image of a key, or -1.
    int Index(const std::wstring& key) const;
    // Adds (or replaces) a keyed picture; returns its index.
    int Add(const std::wstring& key, HBITMAP bitmap);
    // Removes the picture at index; later pictures move up one place. False when there is none.
    bool Remove(int index);
    int Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }
    // A bitmap of the key's picture for a menu item (owned by this object), or null.
    HBITMAP MenuBitmap(const std::wstring& key);

    static constexpr int kSize = 16;
    // A new bitmap of the list's size, filled with the background, then painted on.
    static HBITMAP Paint(HBRUSH background, const std::function<void(HDC)>& paint);

private:
    HIMAGELIST list_ = nullptr;
    std::map<std::wstring, int> keys_;
    std::map<std::wstring, HBITMAP> menuBitmaps_;
};
