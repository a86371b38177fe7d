// The owner-drawn push button: picture and text placed by "PicturePosition", the default
// button's black frame and the focus rectangle.
#include "WindowTestSupport.h"

#include <algorithm>

namespace {

// Builds one button's control block. Every button sits at the origin with caption "Go", the
// picture from blob 1 and white background. Only the name, size, PicturePosition and the Default
// flag (-1 for true) vary.
std::string ButtonBlock(const char* name, int width, int height, int position, bool isDefault) {
    return std::string("BeginControl Control!Button\r\n(Name)= ") + name + "\r\n(Top)= 0\r\n(Left)= 0\r\n(Height)= " +
           std::to_string(height) + "\r\n(Width)= " + std::to_string(width) +
           "\r\nBackColor= 16777215\r\nForeColor= 0\r\nCaption= Go\r\nPicture= BLOB:1\r\nPicturePosition= " +
           std::to_string(position) + "\r\nMiscBits1= 0\r\nBeginUserProp\r\nTabIndex= 1\r\nTabStop= -1\r\nDefault= " +
           (isDefault ? "-1" : "0") + "\r\nVisible= -1\r\nEndUserProp\r\nEndControl\r\n";
}

// Binds the six buttons by name. Their overlapping places on the form do not matter, because each
// is drawn onto its own canvas.
struct ButtonsForm : QuilWindow {
    QuilButton cmdAbove, cmdLeft, cmdRight, cmdBelow, cmdDefault, cmdSmall;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&cmdAbove, "Button", "cmdAbove");
        AddControl(&cmdLeft, "Button", "cmdLeft");
        AddControl(&cmdRight, "Button", "cmdRight");
        AddControl(&cmdBelow, "Button", "cmdBelow");
        AddControl(&cmdDefault, "Button", "cmdDefault");
        AddControl(&cmdSmall, "Button", "cmdSmall");
        return QuilWindow::PreCreateWindow(params);
    }
    // The whole description is assembled in memory. The six blocks cover three sizes: 80x60 for
    // the four positions, 80x25 for the default button and 40x10 for the small one.
    bool Create() {
        const std::string text = "BeginForm Form\r\n(Name)= frmButtons\r\n(Height)= 100\r\n(Width)= 100\r\n" +
                                 ButtonBlock("cmdAbove", 80, 60, 0, false) + ButtonBlock("cmdLeft", 80, 60, 1, false) +
                                 ButtonBlock("cmdRight", 80, 60, 2, false) + ButtonBlock("cmdBelow", 80, 60, 3, false) +
                                 ButtonBlock("cmdDefault", 80, 25, 1, true) + ButtonBlock("cmdSmall", 40, 10, 1, false) +
                                 "EndForm\r\n";
        return CreateFromText(*this, text);
    }
};

// A white canvas the size of the button, drawn on by the form's WM_DRAWITEM.
class ButtonCanvas {
public:
    // The negative height makes the DIB top-down, so row 0 of bits_ is the top row. At 32 bits per
    // pixel, each DWORD holds one pixel. The white fill makes every pixel the button does not draw
    // read as white.
    ButtonCanvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The previous bitmap is selected back in first, because GDI does not delete a bitmap while it
    // is selected into a DC.
    ~ButtonCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // The canvas owns its DC and bitmap handles, so a copy would free them twice.
    ButtonCanvas(const ButtonCanvas&) = delete;
    ButtonCanvas& operator=(const ButtonCanvas&) = delete;

    // Sends the form the WM_DRAWITEM an owner-drawn button would get, but with the canvas DC and a
    // rectangle the size of the canvas. GdiFlush makes sure batched drawing has reached the bits
    // before At reads them.
    void Draw(QuilWindow& form, QuilButton& button, UINT action, UINT state) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(button.GetControlId());
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = button.m_hWnd;
        item.hDC = dc_;
        item.rcItem = RECT{0, 0, width_, height_};
        SendMessageA(form.m_hWnd, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        GdiFlush();
    }
    COLORREF At(int x, int y) const {
        // No range check is made. Callers keep x below width_ and y below height_. The DIB's DWORD
        // is 0x00RRGGBB, which is unpacked into a COLORREF.
        const DWORD pixel = bits_[y * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // The smallest rectangle holding the pixels that pass the test, inside the margin.
    template <typename Test>
    RECT Bounds(Test test, int margin) const {
        // The box starts inverted, so if no pixel passes, right stays below left, which callers
        // can detect. Right and bottom are exclusive: passing pixels at x 10 to 33 give left 10
        // and right 34, a width of 24.
        RECT box{width_, height_, -1, -1};
        for (int y = margin; y < height_ - margin; ++y)
            for (int x = margin; x < width_ - margin; ++x)
                if (test(At(x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Checks rows top up to but not including bottom.
    bool ColumnWhite(int x, int top, int bottom) const {
        for (int y = top; y < bottom; ++y)
            if (At(x, y) != RGB(255, 255, 255)) return false;
        return true;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    DWORD* bits_ = nullptr;
};

// Red and blue are the picture's only colours. White (255 in every channel) fails both this test
// and IsText.
bool IsPicture(COLORREF c) { return c == RGB(255, 0, 0) || c == RGB(0, 0, 255); }
// Text is black or, smoothed, dark grey; the picture is red with a blue corner.
bool IsText(COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 160; }
// Integer centres, so a span of 16 to 63 gives (16 + 64) / 2 = 40.
int CentreX(const RECT& r) { return (r.left + r.right) / 2; }
int CentreY(const RECT& r) { return (r.top + r.bottom) / 2; }

}  // namespace

TEST(ButtonDrawing, PicturePositionPlacesThePictureAroundTheText) {
    ButtonsForm form;
    ASSERT_TRUE(form.Create());
    struct Case {
        const char* name;
        QuilButton ButtonsForm::*button;
        int position;
    };
    const Case cases[] = {
        {"0: above", &ButtonsForm::cmdAbove, 0},
        {"1: left", &ButtonsForm::cmdLeft, 1},
        {"2: right", &ButtonsForm::cmdRight, 2},
        {"3: below", &ButtonsForm::cmdBelow, 3},
    };
    for (const Case& c : cases) {
        // A pointer to member lets one table pick a different button of the same form for each
        // case.
        QuilButton& button = form.*c.button;
        ASSERT_EQ(button.GetPicturePosition(), c.position);
        ButtonCanvas canvas(80, 60);
        canvas.Draw(form, button, ODA_DRAWENTIRE, 0);
        // A margin of 3 skips the button's frame, so only the picture and the caption inside it
        // are measured.
        const RECT picture = canvas.Bounds(IsPicture, 3);
        const RECT text = canvas.Bounds(IsText, 3);
        ASSERT_EQ(picture.right - picture.left, 24) << c.name;  // at its own size
        ASSERT_EQ(picture.bottom - picture.top, 16) << c.name;
        ASSERT_GT(text.right, text.left) << c.name;
        switch (c.position) {
        case 0:
        case 3: {
            const RECT& upper = c.position == 0 ? picture : text;
            const RECT& lower = c.position == 0 ? text : picture;
            EXPECT_LE(upper.bottom, lower.top) << c.name;
            EXPECT_NEAR(CentreX(picture), 40, 1) << c.name;  // both centred across
            EXPECT_NEAR(CentreX(text), 40, 2) << c.name;
            // For positions 0 and 3, the pair is stacked. Its combined top and bottom must centre
            // on 30, half the 60-pixel height.
            EXPECT_NEAR((upper.top + lower.bottom) / 2, 30, 3) << c.name;  // the pair centred down
            break;
        }
        default: {
            const RECT& first = c.position == 1 ? picture : text;
            const RECT& second = c.position == 1 ? text : picture;
            EXPECT_LE(first.right, second.left) << c.name;
            EXPECT_NEAR(CentreY(picture), 30, 1) << c.name;  // each centred down
            EXPECT_NEAR(CentreY(text), 30, 3) << c.name;
            // For positions 1 and 2, the pair sits side by side. Its outer left and right must
            // centre on 40, half the 80-pixel width.
            EXPECT_NEAR((first.left + second.right) / 2, 40, 3) << c.name;  // the pair centred across
            break;
        }
        }
    }
    form.DestroyWindow();
}

TEST(ButtonDrawing, TheDefaultButtonHasABlackFrame) {
    ButtonsForm form;
    ASSERT_TRUE(form.Create());
    struct Case {
        QuilButton ButtonsForm::*button;
        int width, height;
        bool framed;
    };
    const Case cases[] = {{&ButtonsForm::cmdDefault, 80, 25, true}, {&ButtonsForm::cmdLeft, 80, 60, false}};
    for (const Case& c : cases) {
        ButtonCanvas canvas(c.width, c.height);
        canvas.Draw(form, form.*c.button, ODA_DRAWENTIRE, 0);
        // Middle points of the left and top edges, which must be black only for the default
        // button. The right and bottom edges are checked only when a frame is expected.
        const POINT outer[] = {{0, c.height / 2}, {c.width / 2, 0}};  // left and top edges
        for (POINT p : outer) EXPECT_EQ(canvas.At(p.x, p.y) == RGB(0, 0, 0), c.framed) << c.width << "x" << c.height;
        if (!c.framed) continue;
        for (POINT p : {POINT{c.width - 1, c.height / 2}, POINT{c.width / 2, c.height - 1}})
            EXPECT_EQ(canvas.At(p.x, p.y), RGB(0, 0, 0));
    }
    form.DestroyWindow();
}

TEST(ButtonDrawing, TheFocusRectangleSitsInsideTheFrame) {
    ButtonsForm form;
    ASSERT_TRUE(form.Create());
    struct Case {
        const char* name;
        QuilButton ButtonsForm::*button;
        int width, height;
        UINT state;
        // The case names give the reasoning for each column. For the 40x10 button, the expected 4
        // matches 2 of frame plus 10 / 4 = 2.
        int column;  // where the focus rectangle's left side is; -1 for none
    };
    const Case cases[] = {
        {"plain: 2 of frame and 3 more", &ButtonsForm::cmdLeft, 80, 60, ODS_FOCUS, 5},
        {"default: one more for the black frame", &ButtonsForm::cmdDefault, 80, 25, ODS_FOCUS, 6},
        {"under 16 pixels: a quarter of the smaller side", &ButtonsForm::cmdSmall, 40, 10, ODS_FOCUS, 4},
        {"focus leaving: drawn again, which takes it away", &ButtonsForm::cmdLeft, 80, 60, 0, 5},
        {"disabled: none", &ButtonsForm::cmdLeft, 80, 60, ODS_FOCUS | ODS_DISABLED, -1},
    };
    for (const Case& c : cases) {
        ButtonCanvas canvas(c.width, c.height);
        // A focus change draws only the focus rectangle. On a fresh white canvas, the draw that
        // takes it away on screen still marks the same column.
        canvas.Draw(form, form.*c.button, ODA_FOCUS, c.state);  // a focus change draws only the rectangle
        if (c.column < 0) {
            // For a disabled button, column 5, where a plain button's rectangle would be, must
            // stay white.
            EXPECT_TRUE(canvas.ColumnWhite(5, 0, c.height)) << c.name;
            continue;
        }
        // Every column left of the expected one is white, and the expected one is not, which pins
        // the rectangle's left side exactly.
        for (int x = 0; x < c.column; ++x) EXPECT_TRUE(canvas.ColumnWhite(x, 0, c.height)) << c.name << " column " << x;
        EXPECT_FALSE(canvas.ColumnWhite(c.column, 0, c.height)) << c.name;
    }
    form.DestroyWindow();
}
