// A form larger than the view, as the form document window shows one: the surface sized to
// the whole form inside a smaller window that scrolls it. What the view shows is exactly
// what a surface with every control made shows, whatever happened to the controls while
// they were out of view; the runtime's controls far out of view are not made until the
// surface is idle, and then all of them are, a gesture in between working as ever.
#include "SurfaceTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

#include "FormEditing.h"
#include "SurfaceWindow.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

constexpr int kRows = 40, kFormWidth = 400, kFormHeight = 1220;
constexpr int kViewWidth = 400, kViewHeight = 300;

// Rows of a button, a label, a button and a label; the buttons' captions are their names.
std::string TallForm() {
    std::string controls;
    for (int row = 0; row < kRows; ++row) {
        const int top = 8 + row * 30;
        const std::string suffix = std::to_string(row);
        controls += ButtonBlock("cmdA" + suffix, 8, top, 80, 24);
        controls += LabelBlock("lblA" + suffix, 104, top, 80, 24, "label " + suffix);
        controls += ButtonBlock("cmdB" + suffix, 200, top, 80, 24);
        controls += LabelBlock("lblB" + suffix, 296, top, 80, 24, "other " + suffix);
    }
    return FormText(controls, kFormWidth, kFormHeight);
}

int RowTop(int row) { return 8 + row * 30; }

BOOL CALLBACK AddButtonCaption(HWND child, LPARAM list) {
    char text[64] = {};
    GetWindowTextA(child, text, sizeof text);
    if (std::string_view(text).starts_with("cmd")) reinterpret_cast<std::set<std::string>*>(list)->insert(text);
    return TRUE;
}

// The captions of the runtime's button windows on the surface: the buttons made so far.
std::set<std::string> MadeButtons(HWND surface) {
    std::set<std::string> names;
    EnumChildWindows(surface, &AddButtonCaption, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Runs messages until none comes for a while: the surface has made what it makes when idle.
void PumpUntilIdle() {
    do Pump(1);
    while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT) != WAIT_TIMEOUT);
}

// A window that shows part of what it holds: the place a form document window gives the
// surface.
class View {
public:
    View(HWND parent, int left, int top) {
        static const bool registered = [] {
            WNDCLASSEXA windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
            windowClass.lpszClassName = "SurfaceTestView";
            return RegisterClassExA(&windowClass) != 0;
        }();
        (void)registered;
        window_ = CreateWindowExA(0, "SurfaceTestView", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, left, top,
                                  kViewWidth, kViewHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~View() {
        surface.reset();
        if (window_) DestroyWindow(window_);
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // A surface sized to the whole form at the zoom, scrolled down by offset window pixels.
    void Open(const std::filesystem::path& form, int zoom, int offset) {
        surface = DesignSurface::Create(window_, RECT{0, -offset, kFormWidth * zoom, kFormHeight * zoom - offset});
        ASSERT_TRUE(surface);
        surface->SetGridSizeX(8 * zoom);
        surface->SetGridSizeY(8 * zoom);
        ASSERT_TRUE(surface->SetZoom(zoom));
        ASSERT_TRUE(surface->Load(form)) << surface->LastError();
        zoom_ = zoom;
        offset_ = offset;
    }
    // What the form document window's scroll bar does: the surface moved, the view
    // painted. Steps of a page.
    void ScrollTo(int offset) {
        while (offset_ != offset) {
            offset_ += std::clamp(offset - offset_, -64, 64);
            surface->Move(0, -offset_, kFormWidth * zoom_, kFormHeight * zoom_);
            UpdateWindow(window_);
        }
        Pump();
    }
    // What the view shows: as its own painting left it, or painted afresh.
    Picture Shown(bool afresh) {
        if (afresh) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        UpdateWindow(window_);
        Pump();
        return ScreenPicture(surface->Window(), RECT{0, offset_, kViewWidth, offset_ + kViewHeight});
    }

    std::unique_ptr<DesignSurface> surface;

private:
    HWND window_ = nullptr;
    int zoom_ = 1, offset_ = 0;
};

// Two views side by side: the one under test, and one whose controls are all made.
class ScrolledViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What scrolling itself makes is seen only while nothing is made when idle.
        makeControlsWhenIdle = false;
        frame = std::make_unique<TestFrame>(0, 0, 2 * kViewWidth + 30, kViewHeight + 20);
        tested = std::make_unique<View>(frame->Window(), 10, 10);
        reference = std::make_unique<View>(frame->Window(), kViewWidth + 20, 10);
        form = TestFolder() / "tall.form";
        WriteFile(form, TallForm());
    }
    void TearDown() override {
        tested.reset();
        reference.reset();
        frame.reset();
        makeControlsWhenIdle = true;
    }
    // The reference shows the form as the tested surface's document has it, every control
    // made, at the same zoom and place.
    void OpenReference(int zoom, int offset) {
        const std::filesystem::path copy = TestFolder() / "reference.form";
        WriteFile(copy, tested->surface->Document().SaveText());
        reference->Open(copy, zoom, offset);
        reference->surface->CanvasPixel(0, 0);
    }
    void ExpectSamePictures(const char* what) {
        const Picture shown = tested->Shown(false), expected = reference->Shown(true);
        ASSERT_EQ(shown.pixels.size(), expected.pixels.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) differ += shown.pixels[i] != expected.pixels[i];
        EXPECT_EQ(differ, 0u) << what;
        char folder[MAX_PATH] = {};
        if (differ && GetEnvironmentVariableA("SURFACE_SHOTS", folder, MAX_PATH)) {
            shown.Save(std::filesystem::path(folder) / (std::string(what) + "_shown.bmp"));
            expected.Save(std::filesystem::path(folder) / (std::string(what) + "_expected.bmp"));
        }
    }

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<View> tested, reference;
    std::filesystem::path form;
};

}  // namespace

TEST_F(ScrolledViewTest, OpensWithTheControlsInViewMadeOnly) {
    tested->Open(form, 1, 0);
    UpdateWindow(frame->Window());
    PumpUntilIdle();
    const std::set<std::string> made = MadeButtons(tested->surface->Window());
    for (int row = 0; row < kRows; ++row) {
        // In view, or just below it: made once the first paint is shown.
        const bool inView = RowTop(row) < kViewHeight + 16;
        const bool farBelow = RowTop(row) >= 2 * kViewHeight;
        for (const char* column : {"cmdA", "cmdB"}) {
            const std::string name = column + std::to_string(row);
            if (inView) {
                EXPECT_TRUE(made.count(name)) << name << " is in view";
            }
            if (farBelow) {
                EXPECT_FALSE(made.count(name)) << name << " is far out of view";
            }
        }
    }
    // Out of view, the model answers for them.
    EXPECT_EQ(tested->surface->Controls().count(), 4 * kRows);
    EXPECT_EQ(tested->surface->Controls().Item("cmdA39")->GetPropertyValue("Caption"), "cmdA39");
}

TEST_F(ScrolledViewTest, ScrollingShowsWhatEveryControlMadeShows) {
    const struct Case {
        int zoom, offset;
    } cases[] = {{1, 450}, {1, kFormHeight - kViewHeight}, {2, 1300}, {4, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " offset " + std::to_string(c.offset));
        tested->Open(form, c.zoom, 0);
        UpdateWindow(frame->Window());
        Pump();
        const int lastRow = (c.offset + kViewHeight) / c.zoom / 30;
        EXPECT_FALSE(MadeButtons(tested->surface->Window()).count("cmdA" + std::to_string(lastRow)));
        tested->ScrollTo(c.offset);
        EXPECT_TRUE(MadeButtons(tested->surface->Window()).count("cmdA" + std::to_string(lastRow - 1)));
        OpenReference(c.zoom, c.offset);
        ExpectSamePictures(("scrolled_zoom" + std::to_string(c.zoom)).c_str());
    }
}

TEST_F(ScrolledViewTest, ChangesMadeOutOfViewShowWhenScrolledIn) {
    const int offset = 900;  // rows 30 and on
    const struct Case {
        const char* what;
        std::function<void(DesignSurface&)> change;
    } cases[] = {
        {"moved", [](DesignSurface& s) { s.Controls().Item("cmdA32")->SetPropertyValue("(Left)", "60", true); }},
        {"sized", [](DesignSurface& s) { s.Controls().Item("cmdB33")->SetPropertyValue("(Width)", "150", true); }},
        {"recaptioned", [](DesignSurface& s) { s.Controls().Item("cmdB31")->SetPropertyValue("Caption", "Changed", true); }},
        {"label recaptioned",
         [](DesignSurface& s) { s.Controls().Item("lblA34")->SetPropertyValue("Caption", "a new label", true); }},
        {"moved then undone",
         [](DesignSurface& s) {
             s.Controls().Item("cmdA35")->SetPropertyValue("(Top)", "40", true);
             ASSERT_TRUE(s.Undo());
         }},
        {"deleted then undone",
         [](DesignSurface& s) {
             s.Controls().SelectAllControls(false);
             s.Controls().Item("cmdB36")->SetSelected(true);
             ASSERT_TRUE(s.Delete());
             ASSERT_TRUE(s.Undo());
             s.Controls().SelectAllControls(false);
         }},
        {"overlapped and sent to back",
         [](DesignSurface& s) {
             s.Controls().Item("cmdB33")->SetPropertyValue("(Left)", "40", true);
             s.Controls().SelectAllControls(false);
             s.Controls().Item("cmdB33")->SetSelected(true);
             s.Controls().SendSelectedToBack();
             s.Controls().SelectAllControls(false);
         }},
        {"cut and pasted",
         [](DesignSurface& s) {
             s.Controls().SelectAllControls(false);
             s.Controls().Item("cmdB32")->SetSelected(true);
             ASSERT_TRUE(s.Cut(s.Window()));
             ASSERT_TRUE(s.Paste(s.Window()));
             s.Controls().SelectAllControls(false);
         }},
        {"brought up from below and back",
         [](DesignSurface& s) {
             // Into view and painted there (so made), then away again and changed.
             s.Controls().Item("cmdA37")->SetPropertyValue("(Top)", "40", true);
             UpdateWindow(s.Window());
             s.Controls().Item("cmdA37")->SetPropertyValue("(Top)", "1118", true);
             s.Controls().Item("cmdA37")->SetPropertyValue("Caption", "Came back", true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tested->Open(form, 1, 0);
        UpdateWindow(frame->Window());
        Pump();
        c.change(*tested->surface);
        Pump();
        tested->ScrollTo(offset);
        OpenReference(1, offset);
        ExpectSamePictures(c.what);
    }
}

TEST_F(ScrolledViewTest, ControlsNotYetMadeAreSelectedMovedAndSizedFromTheirBlocks) {
    tested->Open(form, 1, 0);
    DesignSurface& surface = *tested->surface;
    // Clicked before anything was painted: nothing is made yet, the block's rectangle is hit.
    ASSERT_TRUE(MadeButtons(surface.Window()).empty());
    MessageClick(surface.Window(), 30, RowTop(1) + 5, 0);
    ASSERT_EQ(surface.Document().Selection().size(), 1u);
    EXPECT_EQ(surface.Document().Find(surface.Document().Selection().front())->Name(), "cmdA1");

    // Every control dragged down a grid step, most of them far out of view: those stay unmade.
    surface.Controls().SelectAllControls(true);
    MessageDrag(surface.Window(), POINT{30, RowTop(1) + 5}, POINT{30, RowTop(1) + 21}, 0);
    const int moved = std::stoi(surface.Controls().Item("cmdA1")->GetPropertyValue("(Top)")) - RowTop(1);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(surface.Controls().Item("cmdB39")->GetPropertyValue("(Top)"), std::to_string(RowTop(39) + moved));
    EXPECT_FALSE(MadeButtons(surface.Window()).count("cmdB39"));
    // Moved with the keyboard, far out of view.
    surface.Controls().SelectAllControls(false);
    surface.Controls().Item("cmdB38")->SetSelected(true);
    SendMessageA(surface.Window(), WM_KEYDOWN, VK_RIGHT, 0);  // a grid step to the right
    EXPECT_EQ(surface.Controls().Item("cmdB38")->GetPropertyValue("(Left)"), "208");
    EXPECT_FALSE(MadeButtons(surface.Window()).count("cmdB38"));
    surface.Controls().SelectAllControls(false);
    Pump();

    tested->ScrollTo(kFormHeight - kViewHeight);
    EXPECT_TRUE(MadeButtons(surface.Window()).count("cmdB38"));
    OpenReference(1, kFormHeight - kViewHeight);
    ExpectSamePictures("dragged_out_of_view");
}

// The surface as it is used: what is out of view is made while it is idle.
class MadeWhenIdleTest : public ScrolledViewTest {
protected:
    void SetUp() override {
        ScrolledViewTest::SetUp();
        makeControlsWhenIdle = true;
    }
};

TEST_F(MadeWhenIdleTest, EveryControlIsMadeOnceIdleAgainAfterEachChange) {
    const struct Case {
        const char* what;
        std::function<void(DesignSurface&)> change;
        const char* unmadeBy;  // a button the change leaves to be made again
    } cases[] = {
        {"opened", [](DesignSurface&) {}, nullptr},
        {"deleted then undone",
         [](DesignSurface& s) {
             s.Controls().SelectAllControls(false);
             s.Controls().Item("cmdB36")->SetSelected(true);
             ASSERT_TRUE(s.Delete());
             ASSERT_TRUE(s.Undo());
             s.Controls().SelectAllControls(false);
         },
         "cmdB36"},
        {"form colour changed", [](DesignSurface& s) { s.FormProperties().SetPropertyValue("BackColor", "255", true); },
         "cmdA39"},
        {"reloaded", [this](DesignSurface& s) { ASSERT_TRUE(s.Load(form)); }, "cmdB39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tested->Open(form, 1, 0);
        UpdateWindow(frame->Window());
        // The first paint made what it shows; what lies far below waits for the surface to
        // be idle.
        EXPECT_TRUE(MadeButtons(tested->surface->Window()).count("cmdA0"));
        EXPECT_FALSE(MadeButtons(tested->surface->Window()).count("cmdA39"));
        PumpUntilIdle();
        EXPECT_EQ(MadeButtons(tested->surface->Window()).size(), 2u * kRows);
        c.change(*tested->surface);
        if (c.unmadeBy) {
            EXPECT_FALSE(MadeButtons(tested->surface->Window()).count(c.unmadeBy));
        }
        PumpUntilIdle();
        EXPECT_EQ(MadeButtons(tested->surface->Window()).size(), 2u * kRows);
        tested->ScrollTo(kFormHeight - kViewHeight);
        OpenReference(1, kFormHeight - kViewHeight);
        ExpectSamePictures((std::string("idle_") + c.what).c_str());
    }
}

TEST_F(MadeWhenIdleTest, AGestureInTheMiddleOfMakingWorksAsEver) {
    tested->Open(form, 1, 0);
    DesignSurface& surface = *tested->surface;
    UpdateWindow(frame->Window());
    // Messages run one at a time until a chunk was made, then a button in view is dragged by
    // the mouse while the rest is made.
    const std::size_t madeByPaint = MadeButtons(surface.Window()).size();
    MSG message;
    for (int wait = 0; wait < 50 && MadeButtons(surface.Window()).size() == madeByPaint; ++wait) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    const std::size_t madeBefore = MadeButtons(surface.Window()).size();
    EXPECT_GT(madeBefore, madeByPaint);
    EXPECT_LT(madeBefore, 2u * kRows);
    const POINT grab{240, RowTop(2) + 12};
    MouseDrag(surface.Window(), grab, POINT{grab.x + 16, grab.y + 16});
    ASSERT_EQ(surface.Document().Selection().size(), 1u);
    EXPECT_EQ(surface.Document().Find(surface.Document().Selection().front())->Name(), "cmdB2");
    EXPECT_EQ(surface.Controls().Item("cmdB2")->GetPropertyValue("(Left)"), "216");
    // Two grid steps down, its corner landing on the grid.
    EXPECT_EQ(surface.Controls().Item("cmdB2")->GetPropertyValue("(Top)"), "88");
    PumpUntilIdle();
    EXPECT_EQ(MadeButtons(surface.Window()).size(), 2u * kRows);
    surface.Controls().SelectAllControls(false);
    Pump();
    OpenReference(1, 0);
    ExpectSamePictures("dragged_while_making");
    tested->ScrollTo(kFormHeight - kViewHeight);
    OpenReference(1, kFormHeight - kViewHeight);
    ExpectSamePictures("dragged_while_making_scrolled");
}
