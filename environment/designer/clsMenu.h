// The designed form's menu structure as the menu bar shows it: a menu is a list of items,
// an item may hold a menu of its own. Plain data with the selection and the places the
// bar and its drop-downs computed for each item; no windows here.
#pragma once

#include <memory>
#include <string>
#include <vector>

class clsMenuItem;

class clsMenu {
public:
    explicit clsMenu(clsMenuItem* holder = nullptr) : holder_(holder) {}
    clsMenu(const clsMenu&) = delete;
    clsMenu& operator=(const clsMenu&) = delete;

    std::vector<std::unique_ptr<clsMenuItem>> SubItems;
    // The drop-down's size in twips once computed; 0 until then (and again after a change).
    int MaxWidth = 0;
    int MaxHeight = 0;

    // The item whose sub-menu this is; null for the bar's own menu.
    clsMenuItem* Holder() const { return holder_; }
    // The item with the identifier anywhere below this menu (depth first), or null.
    const clsMenuItem* Find(long id) const;
    clsMenuItem* Find(long id) { return const_cast<clsMenuItem*>(static_cast<const clsMenu&>(*this).Find(id)); }
    // The item goes at the end of the sub-menu of the item with parentId (made when missing)
    // or, when no item has that identifier, at the end of this menu. Flags: 2 grayed, 1 checked.
    clsMenuItem& AddItem(long parentId, const std::wstring& text, long id, long flags);
    clsMenuItem& Append(const std::wstring& text, long id, long flags);

private:
    clsMenuItem* holder_;
};

class clsMenuItem {
public:
    explicit clsMenuItem(clsMenu& parent) : Parent(&parent) {}
    clsMenuItem(const clsMenuItem&) = delete;
    clsMenuItem& operator=(const clsMenuItem&) = delete;

    std::wstring Text;  // "&" marks the access key; "-" is a separator
    long id = 0;
    bool Grayed = false;
    bool Checked = false;
    std::unique_ptr<clsMenu> SubMenu;
    clsMenu* Parent;
    bool Selected = false;
    int xStart = 0, xEnd = 0;  // on the bar, in its pixels
    int yStart = 0, yEnd = 0;  // in the drop-down, in its pixels

    bool IsSeparator() const { return Text == L"-"; }
    // The caption as shown: without the "&" markers ("&&" stands for one "&").
    std::wstring GetTrueText() const;
    // The item on the bar this one is (or lies below).
    const clsMenuItem& TopItem() const;
};

// One character of a caption as it is written: "&" is not written but underlines the
// character after it; "&&" writes one "&".
struct CaptionGlyph {
    wchar_t character;
    bool underlined;
};
std::vector<CaptionGlyph> CaptionGlyphs(const std::wstring& caption);
std::wstring TrueText(const std::wstring& caption);
