#include "designer/FormToolbarImages.h"

#include "base/DrawnPictures.h"
#include "quil/QuilOwners.h"

namespace {

constexpr int kSize = 16;
constexpr COLORREF kInk = RGB(40, 40, 40);
constexpr COLORREF kReference = RGB(40, 110, 200);
constexpr COLORREF kReferenceEdge = RGB(20, 60, 130);
constexpr COLORREF kChanged = RGB(255, 255, 255);
constexpr COLORREF kGhost = RGB(200, 200, 200);

void Lens(HDC dc, bool plus) {
    QuilBrush brush(CreateSolidBrush(RGB(230, 240, 255)));
    QuilPen pen(CreatePen(PS_SOLID, 1, kInk));
    {
        QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
        Ellipse(dc, 1, 1, 11, 11);
    }
    DrawnLine(dc, {9, 9}, {14, 14}, kInk, 2);
    DrawnLine(dc, {3, 6}, {9, 6}, kInk);
    if (plus) DrawnLine(dc, {6, 3}, {6, 9}, kInk);
}

// The line the controls line up on, and two controls: the reference and one it moves.
void Alignment(HDC dc, POINT lineFrom, POINT lineTo, RECT reference, RECT moved) {
    FilledBox(dc, reference, kReference, kReferenceEdge);
    FilledBox(dc, moved, kChanged, kInk);
    DrawnLine(dc, lineFrom, lineTo, RGB(200, 40, 40));
}

// The size the changed control takes from the reference, over the size it had.
void Sizing(HDC dc, RECT reference, RECT before, RECT after) {
    FilledBox(dc, reference, kReference, kReferenceEdge);
    FilledBox(dc, before, kGhost, kGhost);
    QuilPen pen(CreatePen(PS_SOLID, 1, kInk));
    QuilSelection p(dc, pen.Get()), b(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, after.left, after.top, after.right, after.bottom);
}

}  // namespace

HIMAGELIST FormToolbarImages() {
    static HIMAGELIST list = DrawnImageList(kSize, {
        [](HDC dc) { Lens(dc, true); },
        [](HDC dc) { Lens(dc, false); },
        [](HDC dc) {  // repaint: a circular arrow
            QuilPen pen(CreatePen(PS_SOLID, 2, RGB(30, 140, 60)));
            QuilSelection p(dc, pen.Get());
            Arc(dc, 2, 2, 14, 14, 8, 2, 14, 6);  // counterclockwise, almost all the way round
            QuilBrush brush(CreateSolidBrush(RGB(30, 140, 60)));
            QuilSelection b(dc, brush.Get());
            const POINT head[] = {{7, 0}, {11, 3}, {7, 6}};
            Polygon(dc, head, 3);
        },
        [](HDC dc) { Alignment(dc, {1, 1}, {1, 15}, RECT{2, 2, 14, 7}, RECT{2, 9, 9, 14}); },    // left
        [](HDC dc) { Alignment(dc, {14, 1}, {14, 15}, RECT{2, 2, 14, 7}, RECT{7, 9, 14, 14}); },  // right
        [](HDC dc) { Alignment(dc, {1, 1}, {15, 1}, RECT{2, 2, 7, 14}, RECT{9, 2, 14, 9}); },    // top
        [](HDC dc) { Alignment(dc, {1, 14}, {15, 14}, RECT{2, 2, 7, 14}, RECT{9, 7, 14, 14}); },  // bottom
        [](HDC dc) {  // bring to front: the selected control over another
            FilledBox(dc, RECT{1, 1, 10, 10}, kChanged, RGB(120, 120, 120));
            FilledBox(dc, RECT{5, 5, 15, 15}, kReference, kReferenceEdge);
        },
        [](HDC dc) {  // send to back: another control over the selected one
            FilledBox(dc, RECT{5, 5, 15, 15}, kReference, kReferenceEdge);
            FilledBox(dc, RECT{1, 1, 10, 10}, kChanged, RGB(120, 120, 120));
        },
        [](HDC dc) { Sizing(dc, RECT{2, 1, 7, 15}, RECT{9, 5, 14, 11}, RECT{9, 1, 14, 15}); },   // tallest
        [](HDC dc) { Sizing(dc, RECT{2, 5, 7, 11}, RECT{9, 1, 14, 15}, RECT{9, 5, 14, 11}); },   // shortest
        [](HDC dc) { Sizing(dc, RECT{1, 2, 15, 7}, RECT{5, 9, 11, 14}, RECT{1, 9, 15, 14}); },   // widest
        [](HDC dc) { Sizing(dc, RECT{5, 2, 11, 7}, RECT{1, 9, 15, 14}, RECT{5, 9, 11, 14}); },   // narrowest
        [](HDC dc) {  // preview: a window about to run
            FilledBox(dc, RECT{1, 2, 15, 14}, RGB(236, 233, 216), RGB(80, 80, 80));
            FilledBox(dc, RECT{1, 2, 15, 5}, RGB(40, 80, 170), RGB(40, 80, 170));
            QuilBrush brush(CreateSolidBrush(RGB(30, 150, 60)));
            QuilPen pen(CreatePen(PS_SOLID, 1, RGB(20, 100, 40)));
            QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
            const POINT play[] = {{6, 6}, {11, 9}, {6, 12}};
            Polygon(dc, play, 3);
        },
    });
    return list;
}
