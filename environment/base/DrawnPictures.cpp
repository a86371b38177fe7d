/*
 * Builds masked image lists: each painter draws on a magenta-filled memory bitmap, which is then
 * added with magenta as the transparent colour. It also supplies the box and line primitives
 * painters use. The owner objects restore selections and free GDI objects when they leave scope.
 */
#include "base/DrawnPictures.h"

#include "quil/QuilOwners.h"

namespace {

constexpr COLORREF kMaskColour = RGB(255, 0, 255);

QuilBitmap DrawPicture(int size, const PicturePainter& paint) {
    QuilWindowDC screen(nullptr);
    HDC dc = CreateCompatibleDC(screen.Get());
    QuilBitmap bitmap(CreateCompatibleBitmap(screen.Get(), size, size));
    {
        QuilSelection selected(dc, bitmap.Get());
        QuilBrush back(CreateSolidBrush(kMaskColour));
        RECT all{0, 0, size, size};
        FillRect(dc, &all, back.Get());
        paint(dc);
    }
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

HIMAGELIST DrawnImageList(int size, std::initializer_list<PicturePainter> painters) {
    HIMAGELIST images =
        ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, static_cast<int>(painters.size()), 2);
    for (const PicturePainter& paint : painters) {
        QuilBitmap bitmap = DrawPicture(size, paint);
        ImageList_AddMasked(images, bitmap.Get(), kMaskColour);
    }
    return images;
}

void FilledBox(HDC dc, RECT box, COLORREF fill, COLORREF edge) {
    QuilBrush brush(CreateSolidBrush(fill));
    QuilPen pen(CreatePen(PS_SOLID, 1, edge));
    QuilSelection b(dc, brush.Get()), p(dc, pen.Get());
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void DrawnLine(HDC dc, POINT from, POINT to, COLORREF colour, int width) {
    QuilPen pen(CreatePen(PS_SOLID, width, colour));
    QuilSelection p(dc, pen.Get());
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}
