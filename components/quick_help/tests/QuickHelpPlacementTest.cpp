// Where the list and the tip go, with text seven pixels a character and rows 10 high.
#include <gtest/gtest.h>

#include "QuickHelpPlacement.h"

using namespace quil::quickhelp;

namespace {

int Characters(std::string_view text) {
    return int(text.size()) * 7;
}

EditorGeometry Editor(int caretX, int caretY) {
    EditorGeometry e;
    e.caret = {caretX, caretY};
    e.rowHeight = 10;
    e.leftMargin = 4;
    e.left = 100;
    e.size = {400, 300};
    return e;
}

}  // namespace

TEST(QuickHelpPlacement, ListBelowOrAboveTheLineFromTheWordStart) {
    struct Case { const char* head; int caretX, caretY; int x, y; };
    const PixelSize list{150, 100};
    const Case cases[] = {
        {"", 0, 20, 100 + 0, 32},                // empty head: from the left edge
        {"Sho", 21, 20, 100 + 4, 32},             // no break: the left margin
        {"  wnd.Sh", 56, 20, 100 + 6 * 7 + 4, 32},  // after the last break
        {"  wnd.", 42, 20, 100 + 42, 32},         // the head ends with a break: the caret
        {"  wnd.", 42, 190, 100 + 42, 88},        // 190 + 100 + 10 + 2 > 300: above the line
        {"  wnd.", 42, 188, 100 + 42, 200},       // exactly fits below
        {"      xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.", 315, 20, 100 + 250, 32},  // kept inside the editor
    };
    for (const Case& c : cases) {
        PixelPoint at = PlaceList(Editor(c.caretX, c.caretY), list, c.head, Characters);
        EXPECT_EQ(at.x, c.x) << c.head << " at " << c.caretY;
        EXPECT_EQ(at.y, c.y) << c.head << " at " << c.caretY;
    }
    PixelPoint wide = PlaceList(Editor(10, 20), PixelSize{500, 50}, "a.", Characters);
    EXPECT_EQ(wide.x, 100) << "a list wider than the editor starts at its left edge";
}

TEST(QuickHelpPlacement, TipUnderTheCallBelowOrAbove) {
    PixelSize size = TipSize({"  Move(int x,", " int y)  "}, 10, Characters);
    EXPECT_EQ(size.width, 11 * 7 + 5);  // "Move(int x," trimmed
    EXPECT_EQ(size.height, 22);
    EditorGeometry editor = Editor(70, 40);
    // "    Move(1, " with the cursor at its end: the tip starts under "Move".
    EXPECT_EQ(TipX(editor, "    Move(1, ", 13, "Move", Characters), 70 - 8 * 7);
    EXPECT_EQ(TipX(editor, "    x(1, ", 10, "Move", Characters), 70) << "name not on the line: at the caret";
    PixelPoint below = PlaceTip(editor, 14, size);
    EXPECT_EQ(below.x, 14);
    EXPECT_EQ(below.y, 50);
    PixelPoint above = PlaceTip(Editor(70, 280), -30, size);
    EXPECT_EQ(above.x, 0);
    EXPECT_EQ(above.y, 280 + 10 - 22 - 10);
}
