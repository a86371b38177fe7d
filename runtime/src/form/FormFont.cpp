/*
 * Turns a parsed font description into an OLE font object. It converts the face name from the ANSI
 * code page and turns the pixel height into the point size the font description expects, measured
 * against the screen's vertical resolution.
 */
#include "quil/form/FormFont.h"

#include <olectl.h>

#include <vector>

namespace quil::form {

int ScreenPixelsPerInchY() {
    // Measured once and cached; 96 is used when no screen DC is available or it reports a value of
    // zero or less.
    static const int pixelsPerInch = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return pixelsPerInch;
}

LONGLONG PixelHeightToFontSize(int height, int pixelsPerInch) {
    const LONGLONG magnitude = height < 0 ? -static_cast<LONGLONG>(height) : height;
    // The size is in 1/10000-point units, hence 72 points per inch times 10000; a height of -16 at
    // 96 per inch gives 16 * 720000 / 96 = 120000, which is 12 points.
    return magnitude * 720000 / (pixelsPerInch > 0 ? pixelsPerInch : 96);
}

HRESULT CreateFontObject(const FontBlock& block, REFIID iid, void** object) {
    *object = nullptr;
    // One wide char per ANSI byte is always enough, and the zero fill leaves an empty name when
    // there is no face name.
    std::vector<wchar_t> face(block.faceName.size() + 1, L'\0');
    if (!block.faceName.empty())
        MultiByteToWideChar(CP_ACP, 0, block.faceName.c_str(), -1, face.data(), static_cast<int>(face.size()));
    FONTDESC description{};
    description.cbSizeofstruct = sizeof(description);
    description.lpstrName = face.data();
    description.cySize.int64 = PixelHeightToFontSize(block.height, ScreenPixelsPerInchY());
    description.sWeight = static_cast<SHORT>(block.weight);
    description.sCharset = 0;
    description.fItalic = block.italic;
    description.fUnderline = block.underline;
    description.fStrikethrough = block.strikeOut;
    return OleCreateFontIndirect(&description, iid, object);
}

}  // namespace quil::form
