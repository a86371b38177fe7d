/*
 * Draws each entry kind's picture once into one image list. For each look, a 16 x 16 bitmap is
 * filled white, a coloured square is painted inside it with a bold white letter centred on it, and
 * the bitmap is added with white as the mask colour.
 */
#include "viewer/ViewerPictures.h"

#include "quil/QuilOwners.h"

namespace objviewer {

HIMAGELIST CreateViewerPictures() {
    struct Look {
        COLORREF colour;
        const wchar_t* letter;
    };
    // The order must follow the Picture enumeration, because the lists choose a picture by its
    // index.
    const Look looks[kPictureCount] = {
        {RGB(64, 96, 192), L"I"}, {RGB(192, 128, 0), L"E"}, {RGB(0, 128, 96), L"C"}, {RGB(128, 0, 160), L"M"},
        {RGB(32, 128, 32), L"P"}, {RGB(160, 96, 32), L"="}, {RGB(96, 96, 96), L"i"},
    };
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, kPictureCount, 0);
    if (!list) return nullptr;
    QuilWindowDC screen(nullptr);
    HDC dc = CreateCompatibleDC(screen.Get());
    QuilFont font(CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    for (const Look& look : looks) {
        QuilBitmap picture(CreateCompatibleBitmap(screen.Get(), 16, 16));
        HGDIOBJ previousBitmap = SelectObject(dc, picture.Get());
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        QuilBrush fill(CreateSolidBrush(look.colour));
        RECT square{1, 1, 15, 15};
        FillRect(dc, &square, fill.Get());
        HGDIOBJ previousFont = SelectObject(dc, font.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawTextW(dc, look.letter, -1, &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, previousFont);
        // The previous font and bitmap go back into the device context before the bitmap is handed
        // to the image list and released at the end of the loop.
        SelectObject(dc, previousBitmap);
        ImageList_AddMasked(list, picture.Get(), RGB(255, 255, 255));
    }
    DeleteDC(dc);
    return list;
}

}  // namespace objviewer
