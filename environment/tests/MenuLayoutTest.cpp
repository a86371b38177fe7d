// The designed menu's structure and geometry without windows: captions with access keys,
// where items lie on the bar and in a drop-down, the drop-down's size and its keys.
#include <gtest/gtest.h>

#include "designer/MenuLayout.h"

namespace {

// Every character 6 pixels wide, "W" 10: captions' widths are easy to follow.
int Width(wchar_t c) { return c == L'W' ? 10 : 6; }

// Builds one mark per glyph that CaptionGlyphs returns: '^' for an underlined glyph and '.'
// otherwise. Each case can then give the access key's position as a string as long as the shown
// text.
std::wstring Underlined(const std::wstring& caption) {
    std::wstring marks;
    for (const CaptionGlyph& glyph : CaptionGlyphs(caption)) marks += glyph.underlined ? L'^' : L'.';
    return marks;
}

}  // namespace

TEST(MenuLayout, CaptionsLoseTheirMarkersAndUnderlineTheAccessKey) {
    struct Case {
        const wchar_t* caption;
        const wchar_t* shown;
        const wchar_t* underlined;
    };
    // "&&" stands for one shown "&" and underlines nothing, and a lone "&" at the end vanishes. In
    // "&&&x" the first pair gives "&" and the third "&" marks x, so the mask is ".^".
    const Case cases[] = {
        {L"Save &As", L"Save As", L".....^."}, {L"&&", L"&", L"."},       {L"Fish && &Chips", L"Fish & Chips", L".......^...."},
        {L"&File", L"File", L"^..."},          {L"End&", L"End", L"..."}, {L"-", L"-", L"."},
        {L"&&&x", L"&x", L".^"},               {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrueText(c.caption), c.shown) << c.caption;
        EXPECT_EQ(Underlined(c.caption), c.underlined) << c.caption;
    }
}

// AddItem takes the parent's id, the caption, the item's own id and a fourth value. Per the checks
// below, 3 there makes an item both Grayed and Checked, and 2 makes it Checked.
TEST(MenuLayout, ItemsGoBelowTheirParentOrOnTheBar) {
    clsMenu bar;
    bar.AddItem(0, L"&File", 1, 0);
    bar.AddItem(1, L"&Open", 2, 1);
    bar.AddItem(2, L"Recent", 3, 2);
    bar.AddItem(99, L"&Help", 4, 3);  // no item 99: on the bar
    ASSERT_EQ(bar.SubItems.size(), 2u);
    EXPECT_EQ(bar.SubItems[1]->Text, L"&Help");
    EXPECT_TRUE(bar.SubItems[1]->Grayed && bar.SubItems[1]->Checked);
    const clsMenuItem* recent = bar.Find(3);
    ASSERT_NE(recent, nullptr);
    // Recent (id 3) hangs in the sub-menu held by item 2, and TopItem climbs from there to the bar
    // item File.
    EXPECT_EQ(recent->Parent->Holder(), bar.Find(2));
    EXPECT_EQ(&recent->TopItem(), bar.SubItems[0].get());
    EXPECT_TRUE(bar.Find(2)->Checked);
    EXPECT_TRUE(recent->Grayed);
}

TEST(MenuLayout, TheBarHitsTheFirstItemWithinItsCaptionAndTenPixelsBeyond) {
    clsMenu bar;
    bar.AddItem(0, L"&File", 1, 0);   // 4 characters: 5..29
    bar.AddItem(0, L"&Window", 2, 0);  // W + 5: 39..79
    // With Width, "&File" shows 4 characters of 6 pixels, so it runs 5..29 (5 + 24). The next item
    // starts 10 further on, at 39, and "Window" is 10 + 5 × 6 = 40 wide, so it ends at 79.
    LayOutBar(bar, Width);
    EXPECT_EQ(bar.SubItems[0]->xStart, 5);
    EXPECT_EQ(bar.SubItems[0]->xEnd, 29);
    EXPECT_EQ(bar.SubItems[1]->xStart, 39);
    EXPECT_EQ(bar.SubItems[1]->xEnd, 79);
    const struct {
        int x;
        int item;  // -1 none
    } hits[] = {{-100, -1}, {-1, -1}, {4, -1}, {5, 0}, {29, 0}, {39, 0}, {40, 1}, {89, 1}, {90, -1}};
    // A bar hit runs from an item's xStart to 10 past its xEnd, and the earlier item wins where
    // the ranges meet. So x 39 is still File, 40..89 is Window, and 90 is past Window's 79 + 10.
    for (const auto& hit : hits) {
        const clsMenuItem* expected = hit.item < 0 ? nullptr : bar.SubItems[static_cast<size_t>(hit.item)].get();
        EXPECT_EQ(BarItemAt(bar, hit.x), expected) << hit.x;
    }
    // The band widens the item by 5 on each side (39 - 5 = 34, 79 + 5 = 84) and ends at the text
    // height plus 4 (13 + 4 = 17). The drop-down then opens one pixel lower, at y 18.
    const MenuBand band = BarBand(*bar.SubItems[1], 13);
    EXPECT_EQ(band.left, 34);
    EXPECT_EQ(band.right, 84);
    EXPECT_EQ(band.bottom, 17);
    EXPECT_EQ(BarDropDownPoint(*bar.SubItems[1], 13).x, 34);
    EXPECT_EQ(BarDropDownPoint(*bar.SubItems[1], 13).y, 18);
}

TEST(MenuLayout, ADropDownFitsItsWidestCaptionAndKeepsItsSizeUntilTheMenuChanges) {
    struct Case {
        std::vector<const wchar_t*> captions;
        int textHeight;
        int dpi;
        int width, height;  // pixels
    };
    // Width is the widest shown caption plus 36, and height is (text height + 3) per item plus 4,
    // with a separator counting as a full item. "Save As..." is 10 × 6 = 60 wide, three items give
    // 3 × 16 + 4 = 52, and "WW" is 2 × 10 = 20.
    const Case cases[] = {
        {{L"&Open"}, 13, 96, 24 + 36, 16 + 4},
        {{L"&Open", L"-", L"Save &As..."}, 13, 96, 60 + 36, 3 * 16 + 4},
        {{L"WW"}, 16, 120, 20 + 36, 19 + 4},
    };
    for (const Case& c : cases) {
        clsMenu menu;
        for (const wchar_t* caption : c.captions) menu.Append(caption, 0, 0);
        const DropDownSize size = ResizeToFit(menu, c.textHeight, Width, c.dpi, c.dpi);
        EXPECT_EQ(size.width, c.width) << c.captions.back();
        EXPECT_EQ(size.height, c.height) << c.captions.back();
        // The size is kept in twips at the given dpi: for the first case, 60 × 1440 / 96 = 900.
        EXPECT_EQ(menu.MaxWidth, c.width * 1440 / c.dpi) << "stored in twips";
        EXPECT_EQ(menu.MaxHeight, c.height * 1440 / c.dpi);
        // Stored: another text height or font does not change it...
        EXPECT_EQ(ResizeToFit(menu, 40, [](wchar_t) { return 50; }, c.dpi, c.dpi).width, c.width);
        // ...until an item is added.
        menu.Append(L"x", 0, 0);
        // Appending clears the kept width, so the next ResizeToFit measures again. For the first
        // case, two items give 2 × 16 + 4 = 36.
        EXPECT_EQ(menu.MaxWidth, 0);
        EXPECT_EQ(ResizeToFit(menu, c.textHeight, Width, c.dpi, c.dpi).height,
                  static_cast<int>(c.captions.size() + 1) * (c.textHeight + 3) + 4);
    }
    clsMenu empty;
    EXPECT_EQ(ResizeToFit(empty, 13, Width, 96, 96).width, 0) << "an empty sub-menu gives no drop-down";
}

TEST(MenuLayout, ADropDownHitsTheFirstItemFromItsTopToTwoPixelsBelowItsText) {
    clsMenu menu;
    menu.Append(L"&New", 1, 0);   // 2..15
    menu.Append(L"-", 2, 0);      // 17..30
    menu.Append(L"E&xit", 3, 0);  // 32..45
    // With text height 13, items lie 15 apart starting at y 2, and each yEnd is yStart + 13. A
    // separator takes as much room as any other item.
    LayOutDropDown(menu, 13);
    EXPECT_EQ(menu.SubItems[2]->yStart, 32);
    EXPECT_EQ(menu.SubItems[2]->yEnd, 45);
    const int width = 70;
    const struct {
        int x, y;
        int item;  // -1 none
    } hits[] = {{1, 5, -1}, {2, 5, 0}, {68, 5, 0}, {69, 5, -1}, {10, 1, -1}, {10, 17, 0},
                {10, 18, 1}, {10, 33, 2}, {10, 47, 2}, {10, 48, -1}};
    // A hit needs x from 2 up to two short of the width (68 hits, 69 misses) and y from 2 down. An
    // item catches y up to its yEnd + 2, so 17 still hits &New, 18 hits the separator, and 47 is
    // the last hit of E&xit.
    for (const auto& hit : hits) {
        const clsMenuItem* expected = hit.item < 0 ? nullptr : menu.SubItems[static_cast<size_t>(hit.item)].get();
        EXPECT_EQ(DropDownItemAt(menu, width, hit.x, hit.y), expected) << hit.x << "," << hit.y;
    }
    // A nested drop-down opens 5 in from the parent's right edge (70 - 5 = 65) and 2 above the
    // item's top (32 - 2 = 30).
    EXPECT_EQ(NestedDropDownPoint(*menu.SubItems[2], width).x, 65);
    EXPECT_EQ(NestedDropDownPoint(*menu.SubItems[2], width).y, 30);
}

TEST(MenuLayout, DropDownKeysTellTheLevelsApart) {
    clsMenu bar;
    clsMenuItem& file = bar.AddItem(0, L"&File", 1, 0);
    clsMenuItem& recent = bar.AddItem(1, L"Recent", 2, 0);
    // The key is the caption, access marker included, followed by digits that depend on the level:
    // "1" for the bar's drop-down, "11" one level down and "21" two down. So one caption gets a
    // different key at each depth.
    EXPECT_EQ(DropDownKey(file, kBarDropDownNumber), L"&File1");
    EXPECT_EQ(DropDownKey(recent, NestedDropDownNumber(kBarDropDownNumber)), L"Recent11");
    EXPECT_EQ(DropDownKey(recent, NestedDropDownNumber(NestedDropDownNumber(kBarDropDownNumber))), L"Recent21");
}
