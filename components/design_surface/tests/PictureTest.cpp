// A picture that matches: a form of every kind, drawn by the surface and by the runtime's
// own window made from the same description, compared pixel by pixel.
#include "SurfaceTestSupport.h"

#include <cstdio>

#include "quil/QuilActiveXHost.h"
#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Font block shared by the form and every control that shows text; like all of the description's
// lines, each ends in '\r'.
const char kFont[] = "Font= BeginFont\rFaceName= Tahoma\rItalic= 0\rUnderline= 0\rStrikeOut= 0\rHeight= -11\rWeight= 400\rEndFont\r";

// Builds one control block: geometry is written as Top, Left, Height, Width, whatever the argument
// order, then the caller's extra lines, then a user-property section that makes the control
// visible. rest must end in '\r' or its last line runs into BeginUserProp.
std::string Block(const char* kind, const char* name, int left, int top, int width, int height, const std::string& rest) {
    return std::string("BeginControl ") + kind + "\r(Name)= " + name + "\r(Top)= " + std::to_string(top) +
           "\r(Left)= " + std::to_string(left) + "\r(Height)= " + std::to_string(height) + "\r(Width)= " +
           std::to_string(width) + "\r" + rest + "BeginUserProp\rVisible= -1 - True\rEndUserProp\rEndControl\r";
}

// Every built-in kind, shapes and the sample gauge, on a form at (720, 20).
std::string AllKinds() {
    // Copied once into a string so that it can be joined with '+' to the other property lines.
    const std::string font = kFont;
    std::string controls;
    controls += Block("Control!Label", "lblA", 8, 8, 120, 20, "Caption= Label &text\r" + font + "MiscBits1= 0\rMiscBits2= 0\r");
    controls += Block("Control!TextBox", "txtA", 140, 8, 120, 21,
                      "BackColor= 16777215\r" + font + "Text= Some text\rMiscBits1= 8388736\rMiscBits2= 512\r");
    controls += Block("Control!TextBox", "txtB", 280, 8, 160, 60,
                      "BackColor= 16777215\r" + font + "Text= Lines\rMiscBits1= 11534404\rMiscBits2= 512\r");
    controls += Block("Control!Button", "cmdA", 8, 40, 90, 25, "Caption= &Press\r" + font + "MiscBits1= 11\rMiscBits2= 0\r");
    controls += Block("Control!Button", "cmdB", 110, 40, 90, 25,
                      "Caption= Disabled\rEnabled= 0\r" + font + "MiscBits1= 11\rMiscBits2= 0\r");
    controls += Block("Control!CheckBox", "chkA", 8, 80, 120, 20, "Caption= Check\rValue= 1\r" + font + "MiscBits1= 3\rMiscBits2= 0\r");
    controls += Block("Control!RadioButton", "rbA", 140, 80, 120, 20,
                      "Caption= Radio\r" + font + "Value= -1\rMiscBits1= 4\rMiscBits2= 0\r");
    controls += Block("Control!Frame", "fraA", 8, 110, 200, 80, "Caption= Frame\r" + font + "MiscBits1= 7\rMiscBits2= 0\r");
    controls += Block("Control!ComboBox", "cbA", 220, 110, 120, 21, "BackColor= 16777215\r" + font + "MiscBits1= 3\rMiscBits2= 0\r");
    controls += Block("Control!ListBox", "lstA", 350, 110, 100, 80,
                      "BackColor= 16777215\r" + font + "MiscBits1= 8388608\rMiscBits2= 512\r");
    controls += Block("Control!HScroll", "hsbA", 8, 200, 150, 17, "Min= 0\rMax= 100\rValue= 30\rMiscBits1= 0\rMiscBits2= 0\r");
    controls += Block("Control!VScroll", "vsbA", 170, 200, 17, 80, "Min= 0\rMax= 100\rValue= 50\rMiscBits1= 0\rMiscBits2= 0\r");
    // The picture refers to blob 1 of the data file that the test writes beside the form from the
    // welcome.dtx fixture.
    controls += Block("Control!Image", "imgA", 200, 200, 48, 48, "Picture= BLOB:1\rImageScale= 1 - Stretch\rMiscBits1= 0\rMiscBits2= 0\r");
    controls += Block("Shape!Rect", "shpA", 260, 200, 60, 40, "FillColor= 65280\rBorderColor= 255\rBorderWidth= 2\r");
    controls += Block("Shape!Line", "linA", 330, 210, 100, 1, "BorderColor= 0\rBorderWidth= 1\rLineStyle= 1\r");
    // Named by its class identifier instead of a built-in kind; AllKindsForm has no member for it.
    controls += Block("{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}", "axA", 260, 250, 150, 20, "Caption= Gauge\rValue= 40\r");
    // The form is 460 by 300, the same size the test gives the surface and uses for both pictures.
    return "BeginForm Form\r(Name)= frmAll\r(Top)= 20\r(Left)= 720\r(Height)= 300\r(Width)= 460\rBackColor= 12632256\r"
           "ForeColor= 0\r" + font + "Caption= All kinds\r" + controls + "EndForm\r";
}

// The form's class as generated code writes it: a member for every built-in control and
// the shape table.
class AllKindsForm : public QuilWindow {
public:
    QuilLabel lblA;
    QuilTextBox txtA, txtB;
    QuilButton cmdA, cmdB;
    QuilCheckBox chkA;
    QuilRadioButton rbA;
    QuilFrame fraA;
    QuilComboBox cbA;
    QuilListBox lstA;
    QuilHScroll hsbA;
    QuilVScroll vsbA;
    QuilImage imgA;

    // Binds each member to the control of the same (Name) in the description, by the kind that
    // follows "Control!" there; every binding and the shape table are set before the base
    // PreCreateWindow runs.
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&lblA, "Label", "lblA");
        AddControl(&txtA, "TextBox", "txtA");
        AddControl(&txtB, "TextBox", "txtB");
        AddControl(&cmdA, "Button", "cmdA");
        AddControl(&cmdB, "Button", "cmdB");
        AddControl(&chkA, "CheckBox", "chkA");
        AddControl(&rbA, "RadioButton", "rbA");
        AddControl(&fraA, "Frame", "fraA");
        AddControl(&cbA, "ComboBox", "cbA");
        AddControl(&lstA, "ListBox", "lstA");
        AddControl(&hsbA, "HScroll", "hsbA");
        AddControl(&vsbA, "VScroll", "vsbA");
        AddControl(&imgA, "Image", "imgA");
        SetShapeTable(kShapes);
        return QuilWindow::PreCreateWindow(params);
    }
    static const QuilShape kShapes[];
};

// Each row repeats a shape's description with the right and bottom already added: shpA at 260,200
// sized 60 by 40 ends at 320,240, and linA at 330,210 sized 100 by 1 ends at 430,211. The row with
// a null name ends the table.
const QuilShape AllKindsForm::kShapes[] = {
    {"shpA", kQuilShapeRect, 260, 200, 320, 240, 255, 65280, 2, 0, nullptr},
    {"linA", kQuilShapeLine, 330, 210, 430, 211, 0, 16777215, 1, kQuilLineHorizontal, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

// A named rectangle in the form's client coordinates; its pixels are compared as one group.
struct Area {
    std::string name;
    RECT rect;
};

// Where each control of the running form lies in its client area.
std::vector<Area> Areas(AllKindsForm& form) {
    // Rectangles come from the running form, so they match where the runtime really placed each
    // control.
    std::vector<Area> areas;
    for (int i = 0; i < form.GetMemberCount(); ++i) {
        QuilControl* control = form.GetControl(i);
        if (!control) continue;
        RECT rect = control->GetRect();
        // A control with its own window is measured by that window: its screen rectangle is mapped
        // back into the form's client area, as two points. Controls without a window keep GetRect.
        if (control->m_hWnd) {
            GetWindowRect(control->m_hWnd, &rect);
            MapWindowPoints(nullptr, form.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        }
        areas.push_back(Area{control->GetName(), rect});
    }
    // One box around both shapes with a 4-pixel margin: left 260-4=256, top 200-4=196, right
    // 430+4=434, bottom 240+4=244.
    areas.push_back(Area{"shapes", RECT{256, 196, 434, 244}});
    return areas;
}

}  // namespace

TEST_F(SurfaceTest, DrawsEveryKindAsTheRunningFormDoes) {
    const std::string text = AllKinds();
    // Supplies the blob that the image's Picture line names; LoadForm writes it beside the form.
    const std::string blobs = ReadFile(ProgramFolder() / "fixtures" / "welcome.dtx");
    const std::filesystem::path file = LoadForm(text, blobs);
    // Without the grid, the surface's background is the bare form colour, as in the running form.
    surface->SetShowGrid(false);
    // Sized to exactly the form, so the printed surface picture lines up with the running form's
    // client area.
    surface->Move(10, 10, 460, 300);
    RedrawWindow(surface->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();

    // The reader opens the very file the surface loaded, so both pictures come from one
    // description.
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    ASSERT_TRUE(reader->OpenFile(file.c_str())) << reader->GetLastError();
    AllKindsForm form;
    ASSERT_TRUE(form.CreateFromReader(nullptr, reader.Get()));
    ShowWindow(form.m_hWnd, SW_SHOWNOACTIVATE);
    // Topmost and not activated: the screen capture then sees this window uncovered, and it takes
    // no focus from the surface.
    SetWindowPos(form.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(form.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(10);
    ASSERT_NE(GetFocus(), form.txtA.m_hWnd);  // no caret or focus marks in the running form

    // The running form is read from the screen, while the surface is printed into memory with
    // PrintWindow.
    const Picture running = ScreenPicture(form.m_hWnd, RECT{0, 0, 460, 300});
    const Picture drawn = PrintedPicture(surface->Window(), 460, 300);
    running.Save(TestFolder() / "running.bmp");
    char shots[MAX_PATH] = {};
    if (GetEnvironmentVariableA("SURFACE_SHOTS", shots, MAX_PATH)) {
        running.Save(std::filesystem::path(shots) / "allkinds_running.bmp");
        drawn.Save(std::filesystem::path(shots) / "allkinds_surface.bmp");
    }
    // Wine prints no frames: the surface draws them with the system's own drawing, exactly,
    // and a window's scroll bars with the system's scroll bar control, which draws a thumb
    // where a text box's scroll bar with nothing to scroll shows none. Those strips are
    // counted apart; everything else must be the same pixel for pixel.
    RECT inner{};
    // txtB's client area in form coordinates: its scroll bars lie just right of it and just below
    // it.
    GetClientRect(form.txtB.m_hWnd, &inner);
    MapWindowPoints(form.txtB.m_hWnd, form.m_hWnd, reinterpret_cast<POINT*>(&inner), 2);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The vertical strip runs down past the client area by one bar's size, and the horizontal
    // strip runs right by the same amount, so the corner square falls in both.
    const RECT scrollBars[] = {{inner.right, inner.top, inner.right + bar, inner.bottom + bar},
                               {inner.left, inner.bottom, inner.right + bar, inner.bottom + bar}};
    const auto inScrollBar = [&](int x, int y) {
        const POINT point{x, y};
        return PtInRect(&scrollBars[0], point) || PtInRect(&scrollBars[1], point);
    };
    int total = 0, scrollBarPixels = 0;
    for (const Area& area : Areas(form)) {
        int different = 0, first = -1;
        // Each area is clipped to the 460 by 300 picture; the bounds are long because RECT's
        // fields are.
        for (int y = std::max(0L, area.rect.top); y < std::min(300L, area.rect.bottom); ++y)
            for (int x = std::max(0L, area.rect.left); x < std::min(460L, area.rect.right); ++x) {
                if (running.At(x, y) == drawn.At(x, y)) continue;
                if (inScrollBar(x, y)) {
                    ++scrollBarPixels;
                    continue;
                }
                // Packs the first differing pixel as y*1000+x, which works because x stays below
                // 460: x=12, y=34 gives 34012, printed back as 12,34.
                if (first < 0) first = y * 1000 + x;
                ++different;
            }
        EXPECT_EQ(different, 0) << area.name << ": first at " << first % 1000 << "," << first / 1000;
        total += different;
    }
    std::printf("a text box's scroll bars with nothing to scroll: %d pixels differ\n", scrollBarPixels);
    // The gauge, made by the runtime in user mode, is drawn alike in design mode.
    int gauge = 0;
    // The gauge's rectangle from its block: left 260, top 250, 150 wide and 20 high.
    for (int y = 250; y < 270; ++y)
        for (int x = 260; x < 410; ++x) gauge += running.At(x, y) != drawn.At(x, y);
    EXPECT_EQ(gauge, 0);
    // And the form between the controls.
    int elsewhere = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 460; ++x) elsewhere += running.At(x, y) != drawn.At(x, y) && !inScrollBar(x, y);
    // Since total and gauge are each expected to be zero, this in effect expects no difference
    // anywhere outside the strips; on failure its message still shows the sum.
    EXPECT_EQ(elsewhere, total + gauge);
}
