/*
 * Draws shapes, labels and images onto a white memory canvas or onto the form's own window, then
 * checks single pixels to confirm what the painting code produced. Canvas owns a top-down 32-bit
 * DIB section selected into a memory DC, and its At method reads pixels straight from the
 * section's bits. The shape tests pass QuilShape arrays, ended by a row with a null name, to
 * QuilPaintShapes. The control tests build KindsForm from the frmKinds fixture and call each
 * control's Draw, and the last test reads the shown window after it paints.
 */
#include "WindowTestSupport.h"

#include <cstdlib>
#include <utility>

namespace {

// A white 64-bit-clean memory canvas whose pixels can be read back.
class Canvas {
public:
    // A negative biHeight makes the section top-down, so row y starts at bits_[y * width_], which
    // is the layout At relies on.
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        // CreateDIBSection stores a pointer to the pixel memory in bits_; once the bitmap is
        // selected into dc_, GDI drawing lands in those bytes.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        // Starting white means any non-white pixel was drawn by the code under test, which
        // AllWhite and DarkColumns depend on.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The previous object is put back first because a bitmap still selected into a DC cannot
        // be deleted.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so this flush makes recent drawing visible in the bits.
        // There is no bounds check, so x and y must lie inside the canvas.
        GdiFlush();
        const DWORD pixel = bits_[y * width_ + x];
        // A 32-bit DIB pixel holds blue in the low byte and red in bits 16 to 23; it is
        // reassembled as a COLORREF so it compares with RGB(). For example, 0x00FF0000 becomes
        // RGB(255, 0, 0).
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Leftmost and rightmost columns in a row band holding a dark (text) pixel; text may
    // be drawn smoothed, so any dark grey counts.
    std::pair<int, int> DarkColumns(const RECT& band) const {
        // Both values stay -1 when the band holds no dark pixel, which the label test catches with
        // ASSERT_GE.
        int left = -1, right = -1;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                if (const COLORREF c = At(x, y); GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                    if (left < 0 || x < left) left = x;
                    if (x > right) right = x;
                }
        return {left, right};
    }
    bool AllWhite() const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != RGB(255, 255, 255)) return false;
        return true;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    // This points into memory owned by bitmap_ and is valid only until the destructor deletes it.
    DWORD* bits_ = nullptr;
};

constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

TEST(ShapePainting, LineDirectionsAndPolylines) {
    Canvas canvas(64, 64);
    // Fields run name, kind, left, top, right, bottom, line colour, fill colour, line width,
    // direction and points, as the fill test bears out.
    const QuilShape shapes[] = {
        {"up", kQuilShapeLine, 10, 10, 30, 30, kRed, 0, 1, kQuilLineUp, nullptr},
        {"none", kQuilShapeLine, 40, 40, 60, 60, kRed, 0, 1, 9, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    QuilPaintShapes(canvas.dc(), shapes);
    // The "up" line runs from bottom-left to top-right of the 10..30 box, so (12, 12), which lies
    // on the other diagonal, stays clear.
    EXPECT_EQ(canvas.At(30, 10), kRed);  // from the top-right corner...
    EXPECT_EQ(canvas.At(20, 20), kRed);
    EXPECT_EQ(canvas.At(11, 29), kRed);  // ...to the bottom-left
    EXPECT_NE(canvas.At(12, 12), kRed);
    EXPECT_NE(canvas.At(50, 50), kRed);  // an unknown direction draws nothing

    Canvas poly(64, 64);
    // Points are offset by the shape's left and top (5, 5), so the first segment lands at (5,
    // 5)-(15, 5) and covers (8, 5). The third field decides whether the segment from that point is
    // drawn, and x = -1 ends the list.
    const QuilShapePoint points[] = {{0, 0, 1}, {10, 0, 0}, {10, 10, 1}, {20, 10, 0}, {-1, 0, 0}};
    const QuilShape polyShapes[] = {
        {"poly", kQuilShapePoly, 5, 5, 25, 15, kRed, 0, 1, 0, points},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    QuilPaintShapes(poly.dc(), polyShapes);
    EXPECT_EQ(poly.At(8, 5), kRed);    // drawn: first to second point
    EXPECT_NE(poly.At(15, 10), kRed);  // moved: second to third point
    EXPECT_EQ(poly.At(20, 15), kRed);  // drawn: third to fourth point

    Canvas empty(64, 64);
    // The test expects a point with a negative x, not only -1, to end the list, so a list that
    // starts with one paints nothing.
    const QuilShapePoint negative[] = {{-5, 0, 1}, {10, 10, 1}, {-1, 0, 0}};
    const QuilShape negativeShapes[] = {
        {"poly", kQuilShapePoly, 5, 5, 25, 15, kRed, 0, 1, 0, negative},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    QuilPaintShapes(empty.dc(), negativeShapes);
    EXPECT_TRUE(empty.AllWhite());
}

TEST(ShapePainting, FilledShapesAndNoOutline) {
    Canvas canvas(64, 64);
    // A line width of -1 means no outline, while the rounded rectangle keeps a 1-pixel blue
    // outline.
    const QuilShape shapes[] = {
        {"rect", kQuilShapeRect, 2, 2, 20, 20, RGB(0, 0, 255), kRed, -1, 0, nullptr},
        {"round", kQuilShapeRoundRect, 30, 2, 60, 20, RGB(0, 0, 255), kRed, 1, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    QuilPaintShapes(canvas.dc(), shapes);
    EXPECT_EQ(canvas.At(10, 10), kRed);
    EXPECT_EQ(canvas.At(2, 10), kRed);                // no outline: the fill reaches the edge
    // y = 2 is the top edge, and x = 45 sits midway along it, away from the rounded corners.
    EXPECT_EQ(canvas.At(45, 2), RGB(0, 0, 255));     // the rounded rectangle's outline
    EXPECT_EQ(canvas.At(45, 10), kRed);
}

TEST(ControlPainting, LabelAlignmentAndImageScales) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    Canvas canvas(480, 320);
    for (QuilLabel* label : {&form.lblLeft, &form.lblCenter, &form.lblRight}) label->Draw(canvas.dc());
    const auto left = canvas.DarkColumns(form.lblLeft.GetRect());
    const auto center = canvas.DarkColumns(form.lblCenter.GetRect());
    const auto right = canvas.DarkColumns(form.lblRight.GetRect());
    ASSERT_GE(left.first, 0);
    ASSERT_GE(center.first, 0);
    ASSERT_GE(right.first, 0);
    // The edge positions come from the fixture's label rectangles; the slack of a few pixels
    // allows for where the text's first dark pixel falls.
    EXPECT_LT(left.first - 120, 4);                               // at the left edge (x = 120)
    EXPECT_LT(std::abs((center.first + center.second) / 2 - 200), 4);  // around the middle (x = 200)
    EXPECT_LT(280 - right.second, 5);                             // at the right edge (x = 280)

    form.imgScale1.Draw(canvas.dc());
    form.imgScale2.Draw(canvas.dc());
    const RECT one = form.imgScale1.GetRect(), two = form.imgScale2.GetRect();
    int differences = 0, red = 0;
    // Both images are compared over the first image's size, with each pixel offset into its own
    // rectangle; each bool comparison adds 0 or 1.
    for (int y = 0; y < one.bottom - one.top; ++y)
        for (int x = 0; x < one.right - one.left; ++x) {
            differences += canvas.At(one.left + x, one.top + y) != canvas.At(two.left + x, two.top + y);
            red += canvas.At(one.left + x, one.top + y) == kRed;
        }
    EXPECT_EQ(differences, 0);  // scale 2 draws exactly like scale 1
    EXPECT_GT(red, (one.right - one.left) * (one.bottom - one.top) / 2);  // stretched over the whole rectangle
    // The bitmap's blue corner is its top-left: the picture is upright.
    EXPECT_EQ(canvas.At(one.left + 1, one.top + 1), RGB(0, 0, 255));
}

TEST(ControlPainting, TheFormPaintsItsShapesOnScreen) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    ShowWindow(form.m_hWnd, SW_SHOW);
    // UpdateWindow makes the window paint now, and GetPixel then reads the window's DC, so the
    // window must be shown and uncovered.
    UpdateWindow(form.m_hWnd);
    PumpMessages();
    HDC dc = GetDC(form.m_hWnd);
    // The line's box spans 280 to 288, and the test expects the line on its top row; row 270 lies
    // above the box.
    EXPECT_EQ(GetPixel(dc, 100, 280), RGB(128, 128, 128));  // shpLine, BorderColor 8421504
    EXPECT_EQ(GetPixel(dc, 100, 270), RGB(192, 192, 192));  // the form's background
    ReleaseDC(form.m_hWnd, dc);
}
