// What the form document window relies on: loading and saving byte for byte (with the
// backup), the events in their order, zoom, the preview, and undo down to the file's bytes.
#include "SurfaceTestSupport.h"

#include "FormEditing.h"
#include "quil/QuilActiveXHost.h"
#include "quil/QuilWindow.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Each call reads the fixture form text and its blob file from the program folder, and the tests
// compare saved bytes against these, so the fixtures are also the expected output.
std::string Welcome() { return ReadFile(ProgramFolder() / "fixtures" / "welcome.form"); }
std::string WelcomeBlobs() { return ReadFile(ProgramFolder() / "fixtures" / "welcome.dtx"); }

}  // namespace

// Save with a path writes the form text there and the blobs to a .dtx file beside it with the same
// stem, so copy.form is paired with copy.dtx.
TEST_F(SurfaceTest, LoadsAndSavesByteForByte) {
    const std::filesystem::path file = LoadForm(Welcome(), WelcomeBlobs(), "frmWelcome");
    EXPECT_EQ(surface->FileName(), file);
    EXPECT_FALSE(surface->Dirty());
    const std::filesystem::path copy = TestFolder() / "copy.form";
    ASSERT_TRUE(surface->Save(copy)) << surface->LastError();
    EXPECT_EQ(ReadFile(copy), Welcome());
    EXPECT_EQ(ReadFile(TestFolder() / "copy.dtx"), WelcomeBlobs());
    EXPECT_EQ(surface->FileName(), copy);  // saved elsewhere, the form's file is that one now

    // A backup when asked for, of the file as it was.
    surface->SetCreateBackup(true);
    // The caption change makes the document dirty, so the Save with no path that follows writes to
    // copy.form, the file the earlier save made current.
    Control("cmdOK").SetPropertyValue("Caption", "Fine", true);
    EXPECT_TRUE(surface->Dirty());
    ASSERT_TRUE(surface->Save());
    // The backup holds the fixture's bytes because copy.form was written byte for byte from them
    // above and is copied before the new text replaces it.
    EXPECT_EQ(ReadFile(TestFolder() / "copy.form.bak"), Welcome());
    EXPECT_NE(ReadFile(copy).find("Caption= Fine\r"), std::string::npos);
    EXPECT_FALSE(surface->Dirty());

    // Something that is no form leaves the form as it was.
    const std::filesystem::path notAForm = TestFolder() / "notes.form";
    WriteFile(notAForm, "just some text\r\n");
    // The 20 checked below is the welcome form's control count, still present after the failed
    // load, and the file name stays copy.form; a missing file fails the same way.
    EXPECT_FALSE(surface->Load(notAForm));
    EXPECT_FALSE(surface->LastError().empty());
    EXPECT_EQ(surface->Controls().count(), 20);
    EXPECT_EQ(surface->FileName(), copy);
    EXPECT_FALSE(surface->Load(TestFolder() / "missing.form"));
}

// The fixture's own handlers log SelectionChange, Dirty and PropertyChange entries; this test adds
// handlers for the other callbacks so one log holds every event in the order it came.
TEST_F(SurfaceTest, TellsTheDocumentWhatHappens) {
    LoadForm(FormText(ButtonBlock("a", 10, 10, 50, 20) + ButtonBlock("b", 100, 10, 50, 20)));
    // Copying the fixture's events keeps their handlers, so their entries interleave with the ones
    // added here.
    SurfaceEvents all = events;
    all.GotFocus = [this] { log.push_back("GotFocus"); };
    all.DblClick = [this] { log.push_back("DblClick"); };
    all.MouseUp = [this](int button, int shift, int x, int y) {
        log.push_back("MouseUp " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) + " " +
                      std::to_string(y));
    };
    all.SetStatusText = [this](const std::string& text) { log.push_back("Status " + text); };
    all.RequestPositionChange = [this](int left, int top, int right, int bottom) {
        log.push_back("Position " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
                      std::to_string(bottom));
    };
    surface->SetEvents(all);
    const HWND window = surface->Window();
    // Focus goes to the frame first so that the click on the surface has to bring a GotFocus, the
    // first expected entry.
    SetFocus(frame->Window());
    Click(window, 20, 20);
    // The drag in two steps moves a, at left 10, by 8 and then by 16: 18 snaps to 16 at the
    // halfway point and 26 snaps to 24 at the end, giving the two Position and Status pairs.
    MouseDrag(window, POINT{30, 20}, POINT{46, 20}, 2);
    PressKey(VK_ESCAPE);
    MouseTo(window, 120, 15);
    // A press and release at (120, 15) with the second argument true produce the button 2 entries,
    // selecting b under the pointer.
    MouseButton(true, true);
    MouseButton(false, true);
    const std::vector<std::string> expected = {
        "GotFocus",
        "SelectionChange a",
        "MouseUp 1 0 20 20",
        "Position 16, 8 - 50 x 20",  // halfway: its corner on the grid as it goes
        "Status 16, 8 - 50 x 20",
        "Position 24, 8 - 50 x 20",
        "Status 24, 8 - 50 x 20",
        "Dirty true",                // when the drag, one step, ends
        "PropertyChange a (Left) 24",
        "MouseUp 1 0 46 20",
        "SelectionChange frmTest",   // Escape: nothing selected
        "SelectionChange b",         // the right button selects what it is pressed on
        "MouseUp 2 0 120 15",
    };
    // Status and position texts come as the rectangle; compare them in one form.
    std::vector<std::string> seen;
    for (std::string entry : log) {
        if (entry.rfind("Position ", 0) == 0) {
            int l, t, r, b;
            // A position such as "Position 16 8 66 28" is rewritten as "Position 16, 8 - 50 x 20",
            // the same form the status text uses.
            if (std::sscanf(entry.c_str(), "Position %d %d %d %d", &l, &t, &r, &b) == 4)
                entry = "Position " + std::to_string(l) + ", " + std::to_string(t) + " - " + std::to_string(r - l) + " x " +
                        std::to_string(b - t);
        }
        seen.push_back(entry);
    }
    EXPECT_EQ(seen, expected);
    log.clear();
    // A zero-length drag, then a double-click message and a button up, give the down, up,
    // double-click, up order the system sends; only the presence of DblClick is checked.
    MessageDrag(window, POINT{120, 15}, POINT{120, 15}, 0, 0);
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(120, 15));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(120, 15));
    EXPECT_NE(std::find(log.begin(), log.end(), "DblClick"), log.end());
    // Saving makes the form clean again; undoing back past the save makes it dirty.
    log.clear();
    // The save logs Dirty false; undoing the drag goes back past the saved state, so Dirty true
    // follows and the selection returns to a, the control the drag moved.
    ASSERT_TRUE(surface->Save());
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(log, (std::vector<std::string>{"Dirty false", "Dirty true", "SelectionChange a"}));
}

// At each zoom the window is printed at zoom times the size, and every form pixel in the 150 by 40
// area is compared with each pixel of its zoom by zoom block.
TEST_F(SurfaceTest, ZoomsEverything) {
    LoadForm(FormText(ButtonBlock("a", 10, 10, 50, 20) + LabelBlock("lbl", 80, 10, 60, 20, "Text")));
    for (const int zoom : {2, 4, 1}) {
        ASSERT_TRUE(surface->SetZoom(zoom));
        RedrawWindow(surface->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        const Picture shown = PrintedPicture(surface->Window(), 200 * zoom, 40 * zoom);
        int different = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 150; ++x)
                for (int dy = 0; dy < zoom; ++dy)
                    for (int dx = 0; dx < zoom; ++dx)
                        different += shown.At(x * zoom + dx, y * zoom + dy) != surface->CanvasPixel(x, y);
        EXPECT_EQ(different, 0) << "zoom " << zoom;  // every form pixel, zoom times zoom window pixels
    }
    // A zoom of 3 is refused: SetZoom returns false and the zoom stays at 1, the last value set in
    // the loop.
    EXPECT_FALSE(surface->SetZoom(3));
    EXPECT_EQ(surface->Zoom(), 1);
}

TEST_F(SurfaceTest, PreviewsTheFormThroughTheRuntime) {
    LoadForm(Welcome(), WelcomeBlobs());
    Control("cmdClose").SetPropertyValue("Caption", "Shut", true);
    const HWND preview = surface->Preview(frame->Window());
    ASSERT_TRUE(preview);
    Pump();
    QuilWindow* form = QuilWindow::FromHandle(preview);
    ASSERT_TRUE(form);
    char title[64] = {};
    GetWindowTextA(preview, title, sizeof title);
    // The title and the 520 by 330 client size expected here are those of the welcome fixture's
    // form.
    EXPECT_STREQ(title, "Welcome to Quillon");
    RECT client{};
    GetClientRect(preview, &client);
    EXPECT_EQ(client.right, 520);
    EXPECT_EQ(client.bottom, 330);
    QuilControl* close = form->FindControl("cmdClose");
    ASSERT_TRUE(close && close->m_hWnd);
    GetWindowTextA(close->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Shut");  // the document's current text, not the file's
    auto* gauge = dynamic_cast<QuilActiveXHost*>(form->FindControl("axZoom"));
    ASSERT_TRUE(gauge);
    // The hosted ActiveX control counts as loaded whether it is active with a window or
    // windowless.
    EXPECT_TRUE(gauge->IsActive() || gauge->IsWindowlessControl());
    EXPECT_TRUE(form->FindControl("imgLogo"));
    // The preview goes when the user closes it; the surface is untouched.
    SendMessageA(preview, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(Control("cmdClose").GetPropertyValue("Caption"), "Shut");
}

// Each sequence is loaded, edited and saved, then undone step by step until Undo fails, saved
// again and compared with the fixture, then redone fully and compared in memory with the edited
// save.
TEST_F(SurfaceTest, UndoingEverythingGivesBackTheSavedBytes) {
    const HWND window = surface->Window();
    const std::string gauge = "{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}";
    const struct Sequence {
        const char* what;
        int steps;  // in the history: one per gesture that changed something
        std::function<void()> gestures;
    } sequences[] = {
        {"draw, move and size a button", 3,
         [&, this] {
             // The button tool is set up and armed, and the three drags (draw, move, size) are the
             // three steps.
             HandleTrackFinished("Control!Button");
             surface->SetUserPointer(3, "Control!Button");
             MouseDrag(window, POINT{250, 260}, POINT{330, 290});
             MouseDrag(window, POINT{260, 270}, POINT{280, 290});
             MouseDrag(window, POINT{335, 307}, POINT{350, 320});  // the new button's bottom-right handle
         }},
        {"band, arrows, delete", 3,
         [&] {
             // The band only selects, adding no step; the right arrow, Ctrl+Down and Delete are
             // one step each.
             MouseDrag(window, POINT{345, 80}, POINT{515, 245});
             PressKey(VK_RIGHT);
             PressKey(VK_DOWN, {VK_CONTROL});
             PressKey(VK_DELETE);
         }},
        {"duplicate (already in front), align, size (already as wide), tab order", 3,
         [&, this] {
             // Duplicate, align and tab order are the three steps; bringing the duplicate to the
             // front and sizing to the widest change nothing, so they add none.
             Click(window, 60, 290);
             PressKey('D', {VK_CONTROL});
             surface->Controls().BringSelectedToFront();
             MessageClick(window, 350, 290, MK_SHIFT);
             surface->Align(AlignEdge::Top);
             surface->SizeTo(SizeRule::Widest);
             surface->SetTabOrder({"cmdClose", "cmdAbout"});
         }},
        {"copy, paste, properties, back", 5,
         [&, this] {
             // Copy adds no step; the paste, the three property changes and sending to the back
             // are the five steps.
             Click(window, 20, 20);
             ASSERT_TRUE(surface->Copy(frame->Window()));
             ASSERT_TRUE(surface->Paste(frame->Window()));
             Control("imgLogo1").SetPropertyValue("ImageScale", "1", true);
             Control("lblTitle").SetPropertyValue("Caption", "Hello", true);
             surface->FormProperties().SetPropertyValue("BackColor", "255", true);
             surface->Controls().SendSelectedToBack();
         }},
        {"an ActiveX control placed and changed (its state saved unchanged: no step)", 3,
         [&, this] {
             // Placing the control and the two property changes are the three steps.
             auto placed = surface->Controls().CreateControl(gauge, "", 20, 250, 200, 270);
             ASSERT_TRUE(placed);
             placed->SetPropertyValue("Value", "55", true);
             ASSERT_TRUE(surface->CommitActiveXState(placed->GetName()));
             Control("axZoom").SetPropertyValue("Caption", "Zoom 200%", true);
         }},
    };
    for (const Sequence& sequence : sequences) {
        // Each sequence reloads the fixture, so the history starts empty and undoing every step
        // has to give back its bytes exactly.
        const std::filesystem::path file = LoadForm(Welcome(), WelcomeBlobs(), "frmWelcome");
        sequence.gestures();
        ASSERT_TRUE(surface->Dirty()) << sequence.what;
        const std::filesystem::path edited = TestFolder() / "edited.form";
        ASSERT_TRUE(surface->Save(edited)) << sequence.what;
        const std::string editedText = ReadFile(edited), editedBlobs = ReadFile(TestFolder() / "edited.dtx");
        ASSERT_NE(editedText, Welcome()) << sequence.what;
        int steps = 0;
        while (surface->Undo()) ++steps;
        EXPECT_EQ(steps, sequence.steps) << sequence.what;
        const std::filesystem::path undone = TestFolder() / "undone.form";
        ASSERT_TRUE(surface->Save(undone));
        EXPECT_EQ(ReadFile(undone), Welcome()) << sequence.what;
        EXPECT_EQ(ReadFile(TestFolder() / "undone.dtx"), WelcomeBlobs()) << sequence.what;
        while (surface->Redo()) --steps;
        EXPECT_EQ(steps, 0) << sequence.what;
        // After every redo, the text and blobs the document would save must equal what was saved
        // before undoing; this is checked without writing a file.
        EXPECT_EQ(surface->Document().SaveText(), editedText) << sequence.what;
        EXPECT_EQ(surface->Document().SaveBlobs(), editedBlobs) << sequence.what;
        (void)file;
    }
}
