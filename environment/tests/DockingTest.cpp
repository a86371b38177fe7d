// Docking: where a place's slider and window go, the sizes a place may take, the frame's
// looks and drop targets; then the places and frames under real mouse input, and the tool
// windows' places kept across a restart.
#include "ShellTestSupport.h"

#include <memory>

#include "RealInput.h"
#include "docking/DockingForm.h"
#include "docking/DockingGeometry.h"
#include "docking/DockingPlace.h"
#include "docking/clsForm.h"
#include "docking/frmOutput.h"
#include "shell/frmMain.h"

namespace {

// EqualRect's BOOL as a bool, for EXPECT_TRUE.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Writes a rectangle as {left,top,right,bottom} for failure messages.
std::string Text(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// The window's rectangle in screen coordinates, or an empty one if GetWindowRect fails, since
// place starts zeroed.
RECT ScreenRect(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

}  // namespace

// A place of 200 by 300 with a 10-pixel slider: the slider lies along the edge facing the
// documents and the window fills the rest. A left place has its slider at x 190 to 200, a bottom
// place at y 0 to 10. A drag grows the place when it moves toward the documents: +40 in x for
// left, -40 for right, -40 in y for bottom, +40 for top, each turning 150 into 190.
TEST(DockingGeometry, SliderAndWindowLieAlongTheInnerEdge) {
    const struct {
        DockSide side;
        RECT slider, window;
        POINT moved;  // the cursor after a drag from (500, 500) that grows the place by 40
    } cases[] = {
        {DockSide::Left, {190, 0, 200, 300}, {0, 0, 190, 300}, {540, 500}},
        {DockSide::Right, {0, 0, 10, 300}, {10, 0, 200, 300}, {460, 500}},
        {DockSide::Bottom, {0, 0, 200, 10}, {0, 10, 200, 300}, {500, 460}},
        {DockSide::Top, {0, 290, 200, 300}, {0, 0, 200, 290}, {500, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_TRUE(Same(SliderRect(c.side, 200, 300, 10), c.slider)) << Text(SliderRect(c.side, 200, 300, 10));
        EXPECT_TRUE(Same(DockedWindowRect(c.side, 200, 300, 10), c.window)) << Text(DockedWindowRect(c.side, 200, 300, 10));
        EXPECT_EQ(DraggedSize(c.side, 150, POINT{500, 500}, c.moved), 190);
    }
    // The bar is 6 pixels wide, runs the place's full length and is centred on the cursor. In a
    // left place, x 120 gives 117 to 123 over y 50 to 450.
    EXPECT_TRUE(Same(SliderBar(DockSide::Left, RECT{0, 50, 200, 450}, POINT{120, 80}), RECT{117, 50, 123, 450}));
    EXPECT_TRUE(Same(SliderBar(DockSide::Bottom, RECT{0, 300, 800, 450}, POINT{120, 310}), RECT{0, 307, 800, 313}));
}

// A size must stay below extent times ratio and be more than three sliders. With 800, 0.75 and 10
// the limit is 600, so 599 passes and 600 fails, while 31 passes and 30 fails. A zero ratio or
// zero extent removes the upper limit, so 5000 passes.
TEST(DockingGeometry, APlaceTakesLessThanItsShareAndMoreThanThreeSliders) {
    const struct {
        int size, extent;
        double ratio;
        bool accepted;
    } cases[] = {
        {599, 800, 0.75, true},  {600, 800, 0.75, false}, {31, 800, 0.75, true},
        {30, 800, 0.75, false},  {5000, 800, 0, true},     {5000, 0, 0.75, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeAccepted(c.size, c.extent, c.ratio, 10), c.accepted) << c.size << " of " << c.extent;
}

TEST(DockingGeometry, TheFrameTakesTheLookOfItsEdge) {
    EXPECT_EQ(LookOfSide(DockSide::None), FrameLook::Caption);
    EXPECT_EQ(LookOfSide(DockSide::Left), FrameLook::HorizontalGrip);
    EXPECT_EQ(LookOfSide(DockSide::Bottom), FrameLook::VerticalGrip);
    // A caption is 18 pixels high across the top, with a 14-pixel close button 3 pixels in from
    // the right, at 183 to 197 of 200, and the content below it. A vertical grip is a 16-pixel
    // strip down the left with its close button at the top and the content to its right. A
    // horizontal grip is 16 pixels across the top.
    const FrameParts caption = PlaceFrame(FrameLook::Caption, 200, 300, 18);
    EXPECT_TRUE(Same(caption.frame, RECT{0, 0, 200, 18}));
    EXPECT_TRUE(Same(caption.close, RECT{183, 2, 197, 16}));
    EXPECT_TRUE(Same(ContentBesideFrame(FrameLook::Caption, caption.frame, 200, 300), RECT{0, 18, 200, 300}));
    const FrameParts grip = PlaceFrame(FrameLook::VerticalGrip, 500, 120, 18);
    EXPECT_TRUE(Same(grip.frame, RECT{0, 0, 16, 120}));
    EXPECT_TRUE(Same(grip.close, RECT{1, 1, 15, 15}));
    EXPECT_TRUE(Same(ContentBesideFrame(FrameLook::VerticalGrip, grip.frame, 500, 120), RECT{16, 0, 500, 120}));
    const FrameParts strip = PlaceFrame(FrameLook::HorizontalGrip, 200, 400, 18);
    EXPECT_TRUE(Same(strip.frame, RECT{0, 0, 200, 16}));
    EXPECT_TRUE(Same(strip.close, RECT{183, 1, 197, 15}));
    // Too small for a close button: a 10-pixel strip without one.
    const FrameParts tiny = PlaceFrame(FrameLook::HorizontalGrip, 30, 400, 18);
    EXPECT_FALSE(tiny.closeShown);
    EXPECT_TRUE(Same(tiny.frame, RECT{0, 0, 30, 10}));
}

// The third argument and the result are place numbers from 1, and 0 means docked nowhere. Places
// are tried in order: at (60, 50) places 1 and 2 both hold the cursor. From 0 the first wins; from
// 1 that one is skipped and 2 is chosen. The occupied third place, and a point outside every
// place, give -1.
TEST(DockingGeometry, TheTargetIsTheFirstFreePlaceUnderTheCursorButItsOwn) {
    const std::vector<DropPlace> places = {
        {{0, 0, 100, 100}, false}, {{50, 0, 150, 100}, false}, {{200, 0, 300, 100}, true}};
    EXPECT_EQ(ChooseDockTarget(places, POINT{60, 50}, 0), 1);
    EXPECT_EQ(ChooseDockTarget(places, POINT{60, 50}, 1), 2);   // not the one it is docked in
    EXPECT_EQ(ChooseDockTarget(places, POINT{250, 50}, 0), -1);  // occupied
    EXPECT_EQ(ChooseDockTarget(places, POINT{500, 50}, 0), -1);
    // The outline starts at the cursor minus the grab offset, (90, 95), and is expected to be 80
    // wide and 40 high.
    EXPECT_TRUE(Same(FloatingOutline(POINT{100, 100}, POINT{10, 5}, SIZE{50, 40}, SIZE{80, 30}), RECT{90, 95, 170, 135}));
}

// Each test gets a real main window of 1000 by 760 at (20, 20), shown, with its messages pumped
// before the test starts.
class DockingWindows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeMain();
    }
    // A new main window, as at the next start (the settings stay).
    void MakeMain() {
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->Load(GetModuleHandleW(nullptr)));
        MoveWindow(main->Handle(), 20, 20, 1000, 760, TRUE);
        ShowWindow(main->Handle(), SW_SHOW);
        real_input::Pump();
    }
    void TearDown() override {
        main.reset();
        ShellTest::TearDown();
    }
    // A window of the test's own, top-level and owned by the main window, as a tool window floats.
    HWND FloatingWindow() {
        HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"tool", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 300,
                                      200, 180, 240, main->Handle(), nullptr, nullptr, nullptr);
        // Each such window is held in windows_ for the rest of the test.
        windows_.emplace_back(window);
        return window;
    }
    std::unique_ptr<frmMain> main;

private:
    std::vector<QuilWindowOwner> windows_;
};

TEST_F(DockingWindows, APlaceHoldsOneWindowAndGivesItBackWhereItWas) {
    // Place(0) is the left place, the one IsDocked numbers 1.
    DockingPlace& left = *main->Place(0);
    HWND first = FloatingWindow(), second = FloatingWindow();
    const LONG_PTR ownStyle = GetWindowLongPtrW(first, GWL_STYLE);
    // Docking makes the window a child of the place and takes away its thick frame. A second
    // window offered to the occupied place keeps its own popup style.
    left.Dock(first);
    left.Dock(second);  // occupied: ignored
    EXPECT_EQ(left.DockedWindow(), first);
    EXPECT_EQ(GetParent(first), left.Handle());
    EXPECT_FALSE(GetWindowLongPtrW(second, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(GetWindowLongPtrW(first, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLongPtrW(first, GWL_STYLE) & WS_THICKFRAME);
    // The layout and a pump come first, so the rectangle read is the docked one that Undock must
    // keep.
    main->Relayout();
    real_input::Pump();
    const RECT docked = ScreenRect(first);
    // Undocking gives back the exact original style and the main window as owner, at the screen
    // rectangle the window had while docked.
    left.Undock();
    EXPECT_FALSE(left.IsDocked());
    EXPECT_EQ(GetWindowLongPtrW(first, GWL_STYLE), ownStyle);
    EXPECT_EQ(GetWindow(first, GW_OWNER), main->Handle());
    EXPECT_TRUE(Same(ScreenRect(first), docked)) << Text(ScreenRect(first)) << " was " << Text(docked);
}

TEST_F(DockingWindows, TheSliderResizesAPlaceWithinItsLimits) {
    DockingPlace& left = *main->Place(0);
    left.Dock(FloatingWindow());
    main->Relayout();
    real_input::Pump();
    RECT client{};
    GetClientRect(main->Handle(), &client);
    // The slider is the last SliderSize pixels of the place's width, so its middle is at Size
    // minus half of that.
    const int start = left.Size(), sliderX = start - left.SliderSize() / 2;
    int resizes = 0;
    // Counts the resizes and lays the window out again after each one.
    left.resized = [&] {
        ++resizes;
        main->Relayout();
    };
    // Dragging 60 pixels to the right grows the place by 60, calls resized once and leaves no
    // outline.
    real_input::Drag(left.Handle(), POINT{sliderX, 100}, POINT{sliderX + 60, 100});
    EXPECT_EQ(left.Size(), start + 60);
    EXPECT_EQ(resizes, 1);
    RECT place{};
    GetClientRect(left.Handle(), &place);
    EXPECT_EQ(place.right, start + 60);
    EXPECT_FALSE(left.SliderOutline().Shown());
    // Not to three quarters of the main window, not to less than three sliders.
    const int beyond = client.right * 3 / 4 + 20;
    real_input::Drag(left.Handle(), POINT{sliderX + 60, 100}, POINT{beyond, 100});
    EXPECT_EQ(left.Size(), start + 60);
    real_input::Drag(left.Handle(), POINT{sliderX + 60, 100}, POINT{15, 100});
    EXPECT_EQ(left.Size(), start + 60);
    EXPECT_EQ(resizes, 1);
}

// Adds the output window, created in docking area 2. Areas are indexed from 0 while IsDocked
// numbers places from 1, so area 2 is place 3, the bottom.
class ToolWindowDocking : public DockingWindows {
protected:
    void SetUp() override {
        DockingWindows::SetUp();
        Make();
    }
    void TearDown() override {
        output.reset();
        DockingWindows::TearDown();
    }
    void Make() {
        output = std::make_unique<frmOutput>(*main, log);
        ASSERT_TRUE(output->Create(main->DockingArea(2)));
        output->Keeper().Init(true, {2, {400, 200}, false});
        log.Show(true);
        real_input::Pump();
    }
    // The frame's caption or grip, where the user takes the window.
    POINT FrameGrip() {
        // For a vertical grip, the strip down the left, the point is the middle of its width, 8
        // pixels above its bottom. Otherwise it is a third of the way across and halfway down.
        RECT frame{};
        GetClientRect(output->Frame().Handle(), &frame);
        return output->Frame().Look() == FrameLook::VerticalGrip ? POINT{frame.right / 2, frame.bottom - 8}
                                                                 : POINT{frame.right / 3, frame.bottom / 2};
    }
    // Drags by the frame to a point of the main window's client area.
    void DragTo(POINT mainClient) {
        // Drag takes points in the client coordinates of the window it is given, so the target
        // goes from the main window's client area through the screen to the frame's.
        POINT target = mainClient;
        ClientToScreen(main->Handle(), &target);
        ScreenToClient(output->Frame().Handle(), &target);
        real_input::Drag(output->Frame().Handle(), FrameGrip(), target, 8);
        real_input::Pump();
    }
    OutputLog log;
    std::unique_ptr<frmOutput> output;
};

TEST_F(ToolWindowDocking, TheOutputWindowDocksToEachEdgeFloatsAndDocksAgain) {
    EXPECT_EQ(output->Keeper().IsDocked(), 3);  // its own edge, the bottom
    EXPECT_EQ(GetParent(output->Handle()), main->DockingArea(2));
    EXPECT_EQ(output->Frame().Look(), FrameLook::VerticalGrip);
    // The frame looks active while the focus is in its window.
    SetFocus(output->List());
    real_input::Pump();
    EXPECT_TRUE(output->Frame().Active());
    SetFocus(main->ClientWindow());
    real_input::Pump();
    EXPECT_FALSE(output->Frame().Active());
    RECT client{};
    GetClientRect(main->Handle(), &client);
    // Drops land 40 or 60 pixels in from each edge. Left gives place 1 and right place 2, both
    // with a horizontal grip; top gives place 4 and bottom place 3, with a vertical grip. Each
    // lands in area place-1, which is shown, and no outline is left behind.
    const struct {
        POINT at;
        int place;
        FrameLook look;
    } drops[] = {
        {{40, client.bottom / 2}, 1, FrameLook::HorizontalGrip},
        {{client.right - 40, client.bottom / 2}, 2, FrameLook::HorizontalGrip},
        {{client.right / 2, 60}, 4, FrameLook::VerticalGrip},
        {{client.right / 2, client.bottom - 60}, 3, FrameLook::VerticalGrip},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.place);
        DragTo(drop.at);
        EXPECT_EQ(output->Keeper().IsDocked(), drop.place);
        EXPECT_EQ(GetParent(output->Handle()), main->DockingArea(drop.place - 1));
        EXPECT_EQ(output->Frame().Look(), drop.look);
        EXPECT_TRUE(IsWindowVisible(main->DockingArea(drop.place - 1)));
        EXPECT_TRUE(output->IsShown());
        EXPECT_FALSE(output->Frame().Outline().Shown());
    }
    // Dropped on the documents away from every edge: it floats there, at its floating size.
    DragTo(POINT{client.right / 2, client.bottom / 2});
    EXPECT_EQ(output->Keeper().IsDocked(), 0);
    EXPECT_EQ(GetAncestor(output->Handle(), GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindow(output->Handle(), GW_OWNER), main->Handle());
    EXPECT_EQ(output->Frame().Look(), FrameLook::Caption);
    EXPECT_FALSE(IsWindowVisible(main->DockingArea(2)));  // nothing left in the bottom place
    // The expected floating width, 400, is the width passed to Init in Make.
    RECT floating = ScreenRect(output->Handle());
    EXPECT_EQ(floating.right - floating.left, 400);
    // Dropped back on an edge it docks again.
    DragTo(POINT{40, client.bottom / 2});
    EXPECT_EQ(output->Keeper().IsDocked(), 1);
}

TEST_F(ToolWindowDocking, DropsOnItsOwnOrAnOccupiedPlaceAndTheCloseButton) {
    RECT client{};
    GetClientRect(main->Handle(), &client);
    const HWND bottom = main->DockingArea(2);
    DragTo(POINT{client.right / 2, client.bottom - 30});  // its own place: nothing changes
    EXPECT_EQ(output->Keeper().IsDocked(), 3);
    EXPECT_EQ(GetParent(output->Handle()), bottom);
    // Escape during a drag leaves the window where it was.
    {
        POINT target{40, client.bottom / 2};
        ClientToScreen(main->Handle(), &target);
        ScreenToClient(output->Frame().Handle(), &target);
        const POINT grip = FrameGrip();
        real_input::MouseTo(output->Frame().Handle(), grip.x, grip.y);
        real_input::Mouse(MOUSEEVENTF_LEFTDOWN);
        real_input::Pump(2);
        real_input::MouseTo(output->Frame().Handle(), target.x, target.y);
        // The outline shows while the button is still down over the target.
        EXPECT_TRUE(output->Frame().Outline().Shown());
        real_input::Press(VK_ESCAPE);
        real_input::Pump(2);
        real_input::Mouse(MOUSEEVENTF_LEFTUP);
        real_input::Pump(2);
        EXPECT_FALSE(output->Frame().Outline().Shown());
        EXPECT_EQ(output->Keeper().IsDocked(), 3);
    }
    // With another window in the left place, a drop there finds no target and the window floats.
    main->Place(0)->Dock(FloatingWindow());
    main->Relayout();
    real_input::Pump();
    DragTo(POINT{40, client.bottom / 2});  // the left place holds another window
    EXPECT_EQ(output->Keeper().IsDocked(), 0);
    EXPECT_EQ(GetAncestor(output->Handle(), GA_PARENT), GetDesktopWindow());
    // Pressing the close button and letting go outside it leaves the window open.
    const RECT close = output->Frame().CloseButtonRect();
    HWND frame = output->Frame().Handle();
    // Presses at the close button's centre and lets go 40 pixels left of it.
    real_input::Drag(frame, POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2}, POINT{close.left - 40, 8});
    EXPECT_TRUE(output->IsShown());
    EXPECT_TRUE(log.Visible());
    // A full click closes it, hiding both the output window and the log.
    real_input::Click(frame, (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    EXPECT_FALSE(output->IsShown());
    EXPECT_FALSE(log.Visible());
}

// A restart here is destroying the output window and then main, and making both again while the
// settings stay.
TEST_F(ToolWindowDocking, PlacesAndSizesAreKeptAcrossARestart) {
    RECT client{};
    GetClientRect(main->Handle(), &client);
    DragTo(POINT{client.right / 2, 60});  // the top
    ASSERT_EQ(output->Keeper().IsDocked(), 4);
    // The top place is Place(3), number 4 in IsDocked.
    ASSERT_TRUE(main->Place(3)->SetSize(170));
    output->Keeper().SaveFormPosition();
    output.reset();
    main.reset();
    MakeMain();
    Make();
    EXPECT_EQ(output->Keeper().IsDocked(), 4);
    EXPECT_EQ(main->Place(3)->Size(), 170);
    EXPECT_TRUE(output->IsShown());

    // Floating, at a place partly off the screen's top-left: it comes back at 0.
    DragTo(POINT{client.right / 2, client.bottom / 2});
    ASSERT_EQ(output->Keeper().IsDocked(), 0);
    SetWindowPos(output->Handle(), nullptr, 200, 150, 300, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    output->Keeper().SaveFormPosition();
    // The stored left is overwritten with -200 times 15 in the store's own units. The expected
    // rectangle after the restart keeps top 150 and a size of 300 by 220, but has its left at 0.
    SettingsStore::Instance().SaveLong(clsForm::kSection, L"frmOutput_Left", -200 * 15);
    output.reset();
    main.reset();
    MakeMain();
    Make();
    EXPECT_EQ(output->Keeper().IsDocked(), 0);
    EXPECT_TRUE(Same(ScreenRect(output->Handle()), RECT{0, 150, 300, 370})) << Text(ScreenRect(output->Handle()));
}

TEST_F(ToolWindowDocking, ADockableWindowMadeUndockableFloats) {
    // Made undockable, the window floats at once and gets its thick frame back. A drop on the left
    // edge then leaves it floating until it is dockable again.
    output->Keeper().SetDockable(false);
    EXPECT_EQ(output->Keeper().IsDocked(), 0);
    EXPECT_TRUE(GetWindowLongPtrW(output->Handle(), GWL_STYLE) & WS_THICKFRAME);
    RECT client{};
    GetClientRect(main->Handle(), &client);
    DragTo(POINT{40, client.bottom / 2});  // no place takes it now
    EXPECT_EQ(output->Keeper().IsDocked(), 0);
    output->Keeper().SetDockable(true);
    DragTo(POINT{40, client.bottom / 2});
    EXPECT_EQ(output->Keeper().IsDocked(), 1);
}
