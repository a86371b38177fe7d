// Gestures with real input: the mouse and keyboard events the system delivers to the
// surface's window, checked through the controls' property sets.
#include "SurfaceTestSupport.h"

#include "FormEditing.h"
#include "SurfaceGeometry.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

TEST_F(SurfaceTest, DrawsAButtonWithATool) {
    LoadForm(FormText(""));
    HandleTrackFinished("Control!Button");
    surface->SetUserPointer(3, "Control!Button");
    MouseDrag(surface->Window(), POINT{21, 19}, POINT{101, 46});
    ASSERT_EQ(surface->Controls().count(), 1);
    EXPECT_EQ(RectText(RectOf("cmd1")), RectText(Rect{24, 16, 104, 48}));  // both corners on the grid
    EXPECT_EQ(Control("cmd1").GetPropertyValue("Caption"), "cmd1");
    EXPECT_EQ(surface->UserPointer(), 0);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"cmd1"});
    EXPECT_EQ(log.front(), "TrackFinished 24 16 104 48");
    EXPECT_NE(std::find(log.begin(), log.end(), "NewPropertySetCreated 1 cmd1"), log.end());
    // The whole drawing is one step (the caption the document sets is the name already).
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(surface->Controls().count(), 0);
    EXPECT_FALSE(surface->CanUndo());
}

namespace {

// Three buttons a, b, c in that text order.
std::string ThreeButtons() {
    return FormText(ButtonBlock("a", 10, 10, 50, 20) + ButtonBlock("b", 100, 10, 50, 20) + ButtonBlock("c", 10, 100, 80, 30));
}

POINT Centre(const Rect& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

TEST_F(SurfaceTest, SelectsByClickAndByRubberBand) {
    LoadForm(ThreeButtons());
    const HWND window = surface->Window();
    Click(window, 20, 20);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(log.back(), "SelectionChange a");

    // Bands, started on the form away from the selection's handles.
    const struct Case {
        const char* what;
        POINT from, to;
        WPARAM keys;
        std::vector<std::string> selected;
    } cases[] = {
        {"a band across a and b", {160, 5}, {5, 25}, 0, {"a", "b"}},
        {"a band touching c only", {200, 200}, {50, 120}, 0, {"c"}},
        {"Shift adds what the band touches", {65, 2}, {30, 30}, MK_SHIFT, {"c", "a"}},
        {"Ctrl toggles what the band touches", {160, 2}, {5, 25}, MK_CONTROL, {"c", "b"}},
        {"a click on the form selects nothing", {300, 300}, {300, 300}, 0, {}},
    };
    for (const Case& c : cases) {
        if (c.keys) MessageDrag(window, c.from, c.to, c.keys);
        else MouseDrag(window, c.from, c.to);
        EXPECT_EQ(SelectedNames(), c.selected) << c.what;
    }
    EXPECT_EQ(log.back(), "SelectionChange frmTest");  // nothing selected: the form's own properties

    // Clicks: Shift adds, Ctrl toggles; a plain click on a control of a larger selection
    // keeps the selection (for a drag) and selects it alone when released unmoved.
    Click(window, 20, 20);
    MessageClick(window, 120, 20, MK_SHIFT);
    MessageClick(window, 30, 110, MK_SHIFT);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(log.back(), "MultipleSelection");
    MessageClick(window, 120, 20, MK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "c"}));
    PressKey('A', {VK_CONTROL});
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    Click(window, 120, 20);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"b"});
    PressKey(VK_TAB);  // the next in tab order (all have tab index 0: text order)
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"c"});
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(SelectedNames().empty());
}

TEST_F(SurfaceTest, MovesWithTheGridAndTheArrowKeys) {
    LoadForm(ThreeButtons());
    const HWND window = surface->Window();
    Click(window, 120, 20);
    MessageClick(window, 20, 20, MK_SHIFT);
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"b", "a"}));
    // Dragging b by (13, 5): b's corner lands on the grid (113 -> 112, 15 -> 16); a moves as
    // far.
    MouseDrag(window, POINT{120, 20}, POINT{133, 25});
    EXPECT_EQ(RectText(RectOf("b")), RectText(Rect{112, 16, 162, 36}));
    EXPECT_EQ(RectText(RectOf("a")), RectText(Rect{22, 16, 72, 36}));
    EXPECT_EQ(RectText(RectOf("c")), RectText(Rect{10, 100, 90, 130}));
    EXPECT_NE(std::find(log.begin(), log.end(), "PropertyChange b (Left) 112"), log.end());
    // The whole drag is one step.
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(RectText(RectOf("b")), RectText(Rect{100, 10, 150, 30}));
    EXPECT_EQ(RectText(RectOf("a")), RectText(Rect{10, 10, 60, 30}));
    EXPECT_FALSE(surface->CanUndo());

    Click(window, 20, 20);  // a alone, at (10, 10) 50 x 20
    const struct Case {
        WORD key;
        std::initializer_list<WORD> held;
        Rect expected;
    } cases[] = {
        {VK_RIGHT, {}, {16, 10, 66, 30}},               // to the next grid line
        {VK_RIGHT, {}, {24, 10, 74, 30}},
        {VK_DOWN, {VK_CONTROL}, {24, 11, 74, 31}},      // Ctrl: one pixel
        {VK_UP, {}, {24, 8, 74, 28}},
        {VK_LEFT, {VK_CONTROL}, {23, 8, 73, 28}},
        {VK_LEFT, {}, {16, 8, 66, 28}},
        {VK_RIGHT, {VK_SHIFT}, {16, 8, 72, 28}},        // Shift: the right edge to the next grid line
        {VK_DOWN, {VK_SHIFT, VK_CONTROL}, {16, 8, 72, 29}},
        {VK_LEFT, {VK_SHIFT}, {16, 8, 64, 29}},
    };
    for (const Case& c : cases) {
        PressKey(c.key, c.held);
        EXPECT_EQ(RectText(RectOf("a")), RectText(c.expected)) << "key " << c.key;
    }
    // Each key press is one step.
    for (std::size_t i = 0; i < std::size(cases); ++i) ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(RectText(RectOf("a")), RectText(Rect{10, 10, 60, 30}));
}

TEST_F(SurfaceTest, SizesWithEachOfTheEightHandles) {
    const Rect start{40, 40, 120, 80};
    const struct Case {
        Handle handle;
        Rect expected;  // dragged by (11, 13): the moving edges snap to the grid
    } cases[] = {
        {Handle::TopLeft, {48, 56, 120, 80}},  {Handle::Top, {40, 56, 120, 80}},
        {Handle::TopRight, {40, 56, 128, 80}}, {Handle::Right, {40, 40, 128, 80}},
        {Handle::BottomRight, {40, 40, 128, 96}}, {Handle::Bottom, {40, 40, 120, 96}},
        {Handle::BottomLeft, {48, 40, 120, 96}}, {Handle::Left, {48, 40, 120, 80}},
    };
    for (const int zoom : {1, 2}) {
        for (const Case& c : cases) {
            LoadForm(FormText(ButtonBlock("a", start.left, start.top, start.Width(), start.Height())));
            surface->SetZoom(zoom);
            surface->SetGridSizeX(8 * zoom);
            surface->SetGridSizeY(8 * zoom);
            UpdateWindow(surface->Window());
            Click(surface->Window(), 60 * zoom, 60 * zoom);
            ASSERT_EQ(SelectedNames(), std::vector<std::string>{"a"});
            const POINT grab = Centre(HandleRect(ToWindow(start, zoom), c.handle));
            MouseDrag(surface->Window(), grab, POINT{grab.x + 11 * zoom, grab.y + 13 * zoom});
            EXPECT_EQ(RectText(RectOf("a")), RectText(c.expected))
                << "handle " << static_cast<int>(c.handle) << " at zoom " << zoom;
            ASSERT_TRUE(surface->Undo());
            EXPECT_EQ(RectText(RectOf("a")), RectText(start));
            EXPECT_FALSE(surface->CanUndo());  // one drag, one step
        }
    }
}
