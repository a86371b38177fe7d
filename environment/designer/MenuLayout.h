// Where the designed menu's items lie on the bar and in a drop-down, how big a drop-down is
// and where it opens. Measured with the character widths the caller gives (the bar's font),
// so all of it works without windows.
#pragma once

#include <functional>
#include <string>

#include "designer/clsMenu.h"

using CharacterWidth = std::function<int(wchar_t)>;

struct MenuPoint {
    int x, y;
};
struct MenuBand {
    int left, top, right, bottom;
};
struct DropDownSize {
    int width, height;  // pixels
};

// The written width of a caption: its characters without the "&" markers.
int CaptionWidth(const std::wstring& caption, const CharacterWidth& width);

// The bar: items from x = 5 on, each as wide as its caption, 10 pixels apart.
void LayOutBar(clsMenu& bar, const CharacterWidth& width);
// The first item with xStart <= x <= xEnd + 10, or null.
clsMenuItem* BarItemAt(const clsMenu& bar, int x);
// The band a selected item on the bar is filled with.
MenuBand BarBand(const clsMenuItem& item, int textHeight);
// Where the item's drop-down opens, in the bar's pixels.
MenuPoint BarDropDownPoint(const clsMenuItem& item, int textHeight);

// The drop-down's size: the menu's stored size when it has one; otherwise (w + 4) by
// (n * (text height + 3) + 4) pixels, w the widest caption + 32, stored in twips at the
// given resolution. An empty menu has no size (0 by 0).
DropDownSize ResizeToFit(clsMenu& menu, int textHeight, const CharacterWidth& width, int dpiX, int dpiY);
// Items from y = 2 down, text height + 2 apart; yEnd is yStart + text height.
void LayOutDropDown(clsMenu& menu, int textHeight);
// With 2 <= x <= width - 2, the first item with yStart <= y <= yEnd + 2 (separators too).
clsMenuItem* DropDownItemAt(const clsMenu& menu, int width, int x, int y);
MenuBand DropDownBand(const clsMenuItem& item, int width, int textHeight);
// Where the item's sub-menu opens, in the pixels of the drop-down showing the item.
MenuPoint NestedDropDownPoint(const clsMenuItem& item, int width);

// Open drop-downs are known by a key: the holder's caption and a number, 1 for a drop-down
// of the bar and 10 more for each level below.
constexpr int kBarDropDownNumber = 1;
constexpr int NestedDropDownNumber(int number) { return number + 10; }
std::wstring DropDownKey(const clsMenuItem& holder, int number);
