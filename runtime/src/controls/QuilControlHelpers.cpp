/*
 * Shared control helpers: matching Alt-key mnemonics in captions, reading a picture property from
 * the form reader, wrapping a bitmap as an OLE picture, and measuring and rendering pictures in
 * pixels. The measuring and rendering both convert from the picture's HIMETRIC size.
 */
#include <cctype>

#include "quil/QuilControls.h"

namespace quil::controls {

bool TextHasMnemonic(const char* text, char character) {
    if (!text) return false;
    // The match is case-insensitive. "Save &As" matches 'a' or 'A', but "&&x" is a literal
    // ampersand followed by x and matches nothing.
    const int wanted = std::tolower(static_cast<unsigned char>(character));
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;  // a literal ampersand
            continue;
        }
        // A trailing '&' has no character after it and never matches.
        if (p[1] && std::tolower(static_cast<unsigned char>(p[1])) == wanted) return true;
    }
    return false;
}

bool IsAltCharacter(const MSG& keyMessage) {
    // Bit 29 of a WM_SYSCHAR's lParam is set when Alt is held. Otherwise the live Alt state is
    // checked, and GetKeyState is negative while the key is down.
    if (keyMessage.message == WM_SYSCHAR && (keyMessage.lParam & (1 << 29))) return true;
    return (keyMessage.message == WM_CHAR || keyMessage.message == WM_SYSCHAR) && GetKeyState(VK_MENU) < 0;
}

QuilComPtr<IPicture> ReadPicture(QuilFormReader* reader, const wchar_t* name) {
    QuilComPtr<IPicture> picture;
    if (!reader) return picture;
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_DISPATCH;  // the type asked for; a failed read leaves the variant as it is,
    V_DISPATCH(&value) = nullptr;  // so clearing it afterwards must find no pointer
    if (SUCCEEDED(reader->Read(name, &value, nullptr)) && V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value))
        V_DISPATCH(&value)->QueryInterface(IID_IPicture, picture.PutVoid());
    VariantClear(&value);
    return picture;
}

QuilComPtr<IPicture> PictureFromBitmap(HBITMAP bitmap) {
    QuilComPtr<IPicture> picture;
    if (!bitmap) return picture;
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = bitmap;
    // With fOwn TRUE the picture owns the bitmap, and on failure the bitmap is deleted here, so
    // the caller gives up the bitmap either way.
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, TRUE, picture.PutVoid()))) DeleteObject(bitmap);
    return picture;
}

SIZE PictureSizeInPixels(IPicture* picture, HDC dc) {
    SIZE size{0, 0};
    if (!picture) return size;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // Without a DC, 96 pixels per inch is assumed.
    const int ppiX = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    const int ppiY = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch: 846 units at 96 DPI give
    // MulDiv(846,96,2540) = 31.97, rounded to 32.
    size.cx = MulDiv(width, ppiX, 2540);
    size.cy = MulDiv(height, ppiY, 2540);
    return size;
}

void RenderPicture(IPicture* picture, HDC dc, const RECT& target) {
    if (!picture) return;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // The source starts at the bottom (y = height) with a negative extent because HIMETRIC's y
    // axis runs upward. This draws the whole picture upright, stretched to the target.
    picture->Render(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, height,
                    width, -height, nullptr);
}

}  // namespace quil::controls
