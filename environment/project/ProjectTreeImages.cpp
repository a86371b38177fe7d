/*
 * Builds the project trees' shared image list once, from twelve drawing functions that each paint
 * one 16-pixel picture with the drawing helpers. A function's position in the list is its image
 * index, so the list must stay in the order of ProjectTreeImage, from kImageClass through
 * kImageProtected. Diamond and Page draw shapes that several pictures share.
 */
#include "project/ProjectTreeImages.h"

#include "base/DrawnPictures.h"
#include "quil/QuilOwners.h"

namespace {

// The width and height of every picture; all coordinates below lie between 0 and 16.
constexpr int kSize = 16;

void Diamond(HDC dc, COLORREF fill, COLORREF edge) {
    QuilBrush brush(CreateSolidBrush(fill));
    QuilPen pen(CreatePen(PS_SOLID, 1, edge));
    // The selections are declared after the brush and pen, so they are destroyed first, before the
    // objects they selected.
    QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
    // The corners of a square turned on its point, centred at (8, 8), with 6 pixels from the
    // centre to each corner.
    const POINT points[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
    Polygon(dc, points, 4);
}

void Page(HDC dc, COLORREF band) {
    // A white sheet with a coloured band and two grey lines; only the band colour tells the file
    // kinds apart.
    FilledBox(dc, RECT{3, 1, 13, 15}, RGB(255, 255, 255), RGB(96, 96, 96));
    FilledBox(dc, RECT{5, 4, 11, 7}, band, band);
    for (int y : {9, 11}) DrawnLine(dc, {5, y}, {11, y}, RGB(160, 160, 160));
}

}  // namespace

HIMAGELIST ProjectTreeImages() {
    // As a function-local static, the list is drawn on the first call only, and every later call
    // returns the same handle.
    static HIMAGELIST list = DrawnImageList(kSize, {
        [](HDC dc) {  // class: three stacked bands
            FilledBox(dc, RECT{2, 2, 14, 14}, RGB(255, 220, 120), RGB(160, 110, 0));
            FilledBox(dc, RECT{2, 2, 14, 6}, RGB(230, 170, 40), RGB(160, 110, 0));
        },
        [](HDC dc) { FilledBox(dc, RECT{2, 3, 14, 13}, RGB(170, 210, 255), RGB(40, 90, 170)); },  // structure
        [](HDC dc) {                                                                      // interface: a lollipop
            FilledBox(dc, RECT{6, 7, 10, 15}, RGB(120, 120, 120), RGB(80, 80, 80));
            QuilBrush brush(CreateSolidBrush(RGB(90, 200, 90)));
            QuilPen pen(CreatePen(PS_SOLID, 1, RGB(30, 120, 30)));
            QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
            Ellipse(dc, 3, 1, 13, 10);
        },
        [](HDC dc) { Diamond(dc, RGB(190, 90, 200), RGB(110, 30, 120)); },                 // member function
        [](HDC dc) { FilledBox(dc, RECT{4, 6, 13, 12}, RGB(80, 160, 230), RGB(20, 80, 150)); },  // member variable
        [](HDC dc) {                                                                      // folder
            FilledBox(dc, RECT{1, 4, 15, 14}, RGB(250, 210, 100), RGB(170, 130, 30));
            FilledBox(dc, RECT{1, 2, 7, 5}, RGB(250, 210, 100), RGB(170, 130, 30));
        },
        [](HDC dc) { Page(dc, RGB(40, 110, 200)); },  // implementation file
        [](HDC dc) { Page(dc, RGB(200, 60, 60)); },   // definition file
        [](HDC dc) {                                  // form file
            FilledBox(dc, RECT{1, 2, 15, 14}, RGB(236, 233, 216), RGB(80, 80, 80));
            FilledBox(dc, RECT{1, 2, 15, 5}, RGB(40, 80, 170), RGB(40, 80, 170));
            FilledBox(dc, RECT{4, 8, 11, 11}, RGB(255, 255, 255), RGB(120, 120, 120));
        },
        [](HDC dc) { Page(dc, RGB(150, 150, 150)); },  // other file
        [](HDC dc) {                                   // project
            FilledBox(dc, RECT{1, 1, 15, 15}, RGB(255, 255, 255), RGB(60, 60, 60));
            FilledBox(dc, RECT{3, 3, 8, 8}, RGB(40, 110, 200), RGB(40, 110, 200));
            FilledBox(dc, RECT{8, 8, 13, 13}, RGB(200, 60, 60), RGB(200, 60, 60));
        },
        [](HDC dc) { FilledBox(dc, RECT{10, 10, 15, 15}, RGB(255, 255, 255), RGB(0, 0, 0)); },  // not public
    });
    return list;
}
