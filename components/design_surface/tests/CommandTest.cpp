// The form document's commands over the selection: aligning and sizing to the first
// selected control, z-order, cut and paste between two surfaces, delete and duplicate
// from the keyboard.
#include "SurfaceTestSupport.h"

#include "FormEditing.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

TEST_F(SurfaceTest, AlignsLeftAndSizesToTheWidestOverThreeControls) {
    LoadForm(FormText(ButtonBlock("a", 40, 10, 50, 20) + ButtonBlock("b", 100, 50, 90, 25) +
                      ButtonBlock("c", 20, 100, 70, 30)));
    const HWND window = surface->Window();
    Click(window, 60, 20);                  // a first: the reference
    MessageClick(window, 120, 60, MK_SHIFT);
    MessageClick(window, 40, 110, MK_SHIFT);
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    surface->Align(AlignEdge::Left);
    EXPECT_EQ(RectText(RectOf("a")), RectText(Rect{40, 10, 90, 30}));
    EXPECT_EQ(RectText(RectOf("b")), RectText(Rect{40, 50, 130, 75}));
    EXPECT_EQ(RectText(RectOf("c")), RectText(Rect{40, 100, 110, 130}));
    surface->SizeTo(SizeRule::Widest);
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Control(name).GetPropertyValue("(Width)"), "90") << name;
    EXPECT_EQ(Control("c").GetPropertyValue("(Height)"), "30");
    // Each command is one step.
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(Control("a").GetPropertyValue("(Width)"), "50");
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(Control("b").GetPropertyValue("(Left)"), "100");
}

TEST_F(SurfaceTest, BringsToFrontAndSendsToBack) {
    // Two overlapping labels: the one later in the text is drawn over the other.
    LoadForm(FormText(LabelBlock("lblA", 10, 10, 100, 40, "") +
                      "BeginControl Control!Label\r(Name)= lblB\r(Top)= 30\r(Left)= 50\r(Height)= 40\r(Width)= 100\r"
                      "BackColor= 255\rCaption= \rMiscBits1= 0\rMiscBits2= 0\rEndControl\r"));
    surface->SetShowGrid(false);
    const auto names = [this] {
        std::vector<std::string> order;
        surface->Controls().EnumControls([&](std::string_view name, std::string_view) {
            order.emplace_back(name);
            return true;
        });
        return order;
    };
    EXPECT_EQ(surface->CanvasPixel(70, 35), 0xFF0000u);  // lblB's red (0x0000FF as a COLORREF)
    Click(surface->Window(), 20, 15);
    surface->Controls().BringSelectedToFront();
    EXPECT_EQ(names(), (std::vector<std::string>{"lblB", "lblA"}));
    EXPECT_EQ(surface->CanvasPixel(70, 35), 0xFFFFFFu);  // lblA, white, now on top
    surface->Controls().SendSelectedToBack();
    EXPECT_EQ(names(), (std::vector<std::string>{"lblA", "lblB"}));
    EXPECT_EQ(surface->CanvasPixel(70, 35), 0xFF0000u);
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(names(), (std::vector<std::string>{"lblB", "lblA"}));
    EXPECT_EQ(surface->CanvasPixel(70, 35), 0xFFFFFFu);
}

TEST_F(SurfaceTest, CutInOneSurfacePasteIntoAnother) {
    const std::string image =
        "BeginControl Control!Image\r(Name)= imgLogo\r(Top)= 12\r(Left)= 12\r(Height)= 48\r(Width)= 48\r"
        "BackColor= 15790320\rPicture= BLOB:1\rImageScale= 0 - No scale\rMiscBits1= 0\rMiscBits2= 0\r"
        "BeginUserProp\r(ControlClass)= <default>\rVisible= -1 - True\rEndUserProp\rBeginEvents\rEndEvents\rEndControl\r";
    LoadForm(FormText(image + ButtonBlock("cmdOK", 100, 100, 80, 25)),
             ReadFile(ProgramFolder() / "fixtures" / "welcome.dtx"));
    surface->SetShowGrid(false);
    const std::uint32_t logoPixel = surface->CanvasPixel(30, 30);
    EXPECT_NE(logoPixel, 0xC0C0C0u);  // the picture, not the form

    auto other = DesignSurface::Create(frame->Window(), RECT{660, 10, 690, 40}, {});
    ASSERT_TRUE(other);
    other->SetShowGrid(false);
    other->Document().NewForm("frmOther");
    other->Move(300, 10, 380, 300);
    Pump();

    Click(surface->Window(), 30, 30);
    ASSERT_TRUE(surface->Cut(frame->Window()));
    EXPECT_EQ(surface->Controls().count(), 1);
    EXPECT_NE(surface->CanvasPixel(30, 30), logoPixel);
    EXPECT_TRUE(other->CanPaste());
    ASSERT_TRUE(other->Paste(frame->Window()));
    ASSERT_EQ(other->Controls().count(), 1);
    const PropertySet pasted = *other->Controls().Item("imgLogo");
    EXPECT_EQ(pasted.GetPropertyText("Picture"), "BLOB:1");
    EXPECT_EQ(other->Document().Blobs().Count(), 1);
    EXPECT_EQ(other->CanvasPixel(30, 30), logoPixel);  // drawn with its picture

    // Pasted again into the same form, the copy moves off the original by a grid step.
    ASSERT_TRUE(other->Paste(frame->Window()));
    EXPECT_EQ(other->Controls().Item("imgLogo1")->GetPropertyValue("(Left)"), "20");
    // The clipboard's text is the control's block, for a text editor.
    ASSERT_TRUE(OpenClipboard(frame->Window()));
    const HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(text);
    const std::string copied(static_cast<const char*>(GlobalLock(text)));
    GlobalUnlock(text);
    CloseClipboard();
    EXPECT_EQ(copied.rfind("BeginControl Control!Image\r\n(Name)= imgLogo\r\n", 0), 0u) << copied;
    // Undo in the first surface brings the control back; the clipboard keeps its copy.
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(surface->Controls().count(), 2);
    EXPECT_EQ(surface->CanvasPixel(30, 30), logoPixel);
}

TEST_F(SurfaceTest, DeletesAndDuplicatesFromTheKeyboard) {
    LoadForm(FormText(ButtonBlock("a", 10, 10, 50, 20) + ButtonBlock("b", 100, 10, 50, 20)));
    const HWND window = surface->Window();
    Click(window, 20, 20);
    PressKey('D', {VK_CONTROL});
    ASSERT_EQ(surface->Controls().count(), 3);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a1"});
    EXPECT_EQ(RectText(RectOf("a1")), RectText(Rect{18, 18, 68, 38}));  // one grid step off
    EXPECT_EQ(log.back(), "NewPropertySetCreated 8 a1");
    PressKey(VK_DELETE);
    EXPECT_EQ(surface->Controls().count(), 2);
    PressKey('A', {VK_CONTROL});
    PressKey(VK_DELETE);
    EXPECT_EQ(surface->Controls().count(), 0);
    PressKey('Z', {VK_CONTROL});
    EXPECT_EQ(surface->Controls().count(), 2);
    PressKey('Y', {VK_CONTROL});
    EXPECT_EQ(surface->Controls().count(), 0);
    PressKey('Z', {VK_CONTROL, VK_SHIFT});  // redo, when there is nothing to redo, does nothing
    EXPECT_EQ(surface->Controls().count(), 0);
}
