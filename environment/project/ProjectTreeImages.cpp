#include "project/ProjectTreeImages.h"

#include <functional>

#include "quil/QuilOwners.h"

namespace {

constexpr int kSize = 16;

QuilBitmap Draw(const std::function<void(HDC)>& paint) {
    QuilWindowDC screen(nullptr);
    HDC dc = CreateCompatibleDC(screen.Get());
    QuilBitmap bitmap(CreateCompatibleBitmap(screen.Get(), kSize, kSize));
    {
        QuilSelection selected(dc, bitmap.Get());
        // Magenta is the mask colour: it shows as the tree's background.
        QuilBrush back(CreateSolidBrush(RGB(255, 0, 255)));
        RECT all{0, 0, kSize, kSize};
        FillRect(dc, &all, back.Get());
        paint(dc);
    }
    DeleteDC(dc);
    return bitmap;
}

void Box(HDC dc, RECT box, COLORREF fill, COLORREF edge) {
    QuilBrush brush(CreateSolidBrush(fill));
    QuilPen pen(CreatePen(PS_SOLID, 1, edge));
    QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void Diamond(HDC dc, COLORREF fill, COLORREF edge) {
    QuilBrush brush(CreateSolidBrush(fill));
    QuilPen pen(CreatePen(PS_SOLID, 1, edge));
    QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
    const POINT points[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
    Polygon(dc, points, 4);
}

void Page(HDC dc, COLORREF band) {
    Box(dc, RECT{3, 1, 13, 15}, RGB(255, 255, 255), RGB(96, 96, 96));
    Box(dc, RECT{5, 4, 11, 7}, band, band);
    QuilPen pen(CreatePen(PS_SOLID, 1, RGB(160, 160, 160)));
    QuilSelection p(dc, pen.Get());
    for (int y : {9, 11}) {
        MoveToEx(dc, 5, y, nullptr);
        LineTo(dc, 11, y);
    }
}

}  // namespace

HIMAGELIST ProjectTreeImages() {
    static HIMAGELIST list = [] {
        HIMAGELIST images = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, kImageCount, 2);
        auto add = [&](const std::function<void(HDC)>& paint) {
            QuilBitmap bitmap = Draw(paint);
            ImageList_AddMasked(images, bitmap.Get(), RGB(255, 0, 255));
        };
        add([](HDC dc) {  // class: three stacked bands
            Box(dc, RECT{2, 2, 14, 14}, RGB(255, 220, 120), RGB(160, 110, 0));
            Box(dc, RECT{2, 2, 14, 6}, RGB(230, 170, 40), RGB(160, 110, 0));
        });
        add([](HDC dc) { Box(dc, RECT{2, 3, 14, 13}, RGB(170, 210, 255), RGB(40, 90, 170)); });  // structure
        add([](HDC dc) {                                                                       // interface: a lollipop
            Box(dc, RECT{6, 7, 10, 15}, RGB(120, 120, 120), RGB(80, 80, 80));
            QuilBrush brush(CreateSolidBrush(RGB(90, 200, 90)));
            QuilPen pen(CreatePen(PS_SOLID, 1, RGB(30, 120, 30)));
            QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
            Ellipse(dc, 3, 1, 13, 10);
        });
        add([](HDC dc) { Diamond(dc, RGB(190, 90, 200), RGB(110, 30, 120)); });                 // member function
        add([](HDC dc) { Box(dc, RECT{4, 6, 13, 12}, RGB(80, 160, 230), RGB(20, 80, 150)); });  // member variable
        add([](HDC dc) {                                                                       // folder
            Box(dc, RECT{1, 4, 15, 14}, RGB(250, 210, 100), RGB(170, 130, 30));
            Box(dc, RECT{1, 2, 7, 5}, RGB(250, 210, 100), RGB(170, 130, 30));
        });
        add([](HDC dc) { Page(dc, RGB(40, 110, 200)); });   // implementation file
        add([](HDC dc) { Page(dc, RGB(200, 60, 60)); });    // definition file
        add([](HDC dc) {                                    // form file
            Box(dc, RECT{1, 2, 15, 14}, RGB(236, 233, 216), RGB(80, 80, 80));
            Box(dc, RECT{1, 2, 15, 5}, RGB(40, 80, 170), RGB(40, 80, 170));
            Box(dc, RECT{4, 8, 11, 11}, RGB(255, 255, 255), RGB(120, 120, 120));
        });
        add([](HDC dc) { Page(dc, RGB(150, 150, 150)); });  // other file
        add([](HDC dc) {                                    // project
            Box(dc, RECT{1, 1, 15, 15}, RGB(255, 255, 255), RGB(60, 60, 60));
            Box(dc, RECT{3, 3, 8, 8}, RGB(40, 110, 200), RGB(40, 110, 200));
            Box(dc, RECT{8, 8, 13, 13}, RGB(200, 60, 60), RGB(200, 60, 60));
        });
        add([](HDC dc) { Box(dc, RECT{10, 10, 15, 15}, RGB(255, 255, 255), RGB(0, 0, 0)); });  // not public
        return images;
    }();
    return list;
}
