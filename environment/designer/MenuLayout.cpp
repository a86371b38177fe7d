/*
 * Layout arithmetic for the designed menu. Positions are written into the items' xStart/xEnd or
 * yStart/yEnd, and the hit tests, bands and drop-down points read them back, so a layout call must
 * come first. Drop-down sizes are cached on the menu in twips, converted at the resolution given.
 */
#include "designer/MenuLayout.h"

#include <algorithm>

namespace {

constexpr int kTwipsPerInch = 1440;

// Rounded to the nearest value; without a resolution it uses 15 twips a pixel. For example, 100
// pixels at 96 dpi is (144000 + 48) / 96 = 1500 twips.
int ToTwips(int pixels, int dpi) { return dpi > 0 ? (pixels * kTwipsPerInch + dpi / 2) / dpi : pixels * 15; }
int ToPixels(int twips, int dpi) { return dpi > 0 ? (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch : twips / 15; }

}  // namespace

int CaptionWidth(const std::wstring& caption, const CharacterWidth& width) {
    int total = 0;
    for (const CaptionGlyph& glyph : CaptionGlyphs(caption)) total += width(glyph.character);
    return total;
}

void LayOutBar(clsMenu& bar, const CharacterWidth& width) {
    int x = 5;
    for (auto& item : bar.SubItems) {
        item->xStart = x;
        item->xEnd = x + CaptionWidth(item->Text, width);
        x = item->xEnd + 10;
    }
}

clsMenuItem* BarItemAt(const clsMenu& bar, int x) {
    for (const auto& item : bar.SubItems)
        if (item->xStart <= x && x <= item->xEnd + 10) return item.get();
    return nullptr;
}

MenuBand BarBand(const clsMenuItem& item, int textHeight) { return {item.xStart - 5, 1, item.xEnd + 5, textHeight + 4}; }

MenuPoint BarDropDownPoint(const clsMenuItem& item, int textHeight) { return {item.xStart - 5, textHeight + 5}; }

DropDownSize ResizeToFit(clsMenu& menu, int textHeight, const CharacterWidth& width, int dpiX, int dpiY) {
    if (menu.SubItems.empty()) return {0, 0};
    // A stored size is reused as it is, so once both values are set, later caption changes do not
    // resize the drop-down.
    if (menu.MaxWidth > 0 && menu.MaxHeight > 0) return {ToPixels(menu.MaxWidth, dpiX), ToPixels(menu.MaxHeight, dpiY)};
    int widest = 0;
    for (const auto& item : menu.SubItems) widest = std::max(widest, CaptionWidth(item->Text, width));
    const int count = static_cast<int>(menu.SubItems.size());
    // For example, a widest caption of 60, three items and a text height of 16 give 96 by 61
    // pixels.
    const DropDownSize size{widest + 32 + 4, count * (textHeight + 3) + 4};
    menu.MaxWidth = ToTwips(size.width, dpiX);
    menu.MaxHeight = ToTwips(size.height, dpiY);
    return size;
}

void LayOutDropDown(clsMenu& menu, int textHeight) {
    int y = 2;
    for (auto& item : menu.SubItems) {
        item->yStart = y;
        item->yEnd = y + textHeight;
        y += textHeight + 2;
    }
}

clsMenuItem* DropDownItemAt(const clsMenu& menu, int width, int x, int y) {
    if (x < 2 || x > width - 2) return nullptr;
    for (const auto& item : menu.SubItems)
        if (item->yStart <= y && y <= item->yEnd + 2) return item.get();
    return nullptr;
}

MenuBand DropDownBand(const clsMenuItem& item, int width, int textHeight) {
    return {2, item.yStart, width - 4, item.yStart + textHeight + 2};
}

MenuPoint NestedDropDownPoint(const clsMenuItem& item, int width) { return {width - 5, item.yStart - 2}; }

std::wstring DropDownKey(const clsMenuItem& holder, int number) { return holder.Text + std::to_wstring(number); }
