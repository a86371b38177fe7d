/*
 * Measures and writes menu captions in the font selected into a DC. DrawCaption walks
 * CaptionGlyphs, writing each character alone and advancing by that character's own width, so the
 * underline can sit under a single character.
 */
#include "designer/MenuDrawing.h"

#include "quil/QuilOwners.h"

CharacterWidth CharacterWidthsOf(HDC dc) {
    // The lambda keeps only the DC handle, so it measures with whatever font is selected when it
    // is called.
    return [dc](wchar_t c) {
        SIZE size{};
        GetTextExtentPoint32W(dc, &c, 1, &size);
        return static_cast<int>(size.cx);
    };
}

int MenuTextHeight(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32W(dc, L"j8g", 3, &size);
    return size.cy;
}

void FillBand(HDC dc, const MenuBand& band, COLORREF colour) {
    QuilBrush brush(CreateSolidBrush(colour));
    const RECT area{band.left, band.top, band.right, band.bottom};
    FillRect(dc, &area, brush.Get());
}

int DrawCaption(HDC dc, const std::wstring& caption, int x, int y) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const CharacterWidth width = CharacterWidthsOf(dc);
    for (const CaptionGlyph& glyph : CaptionGlyphs(caption)) {
        const int advance = width(glyph.character);
        TextOutW(dc, x, y, &glyph.character, 1);
        if (glyph.underlined) {
            // One pixel tall and one pixel below the baseline, as wide as the character, in the
            // current text colour.
            const int line = y + metrics.tmAscent + 1;
            FillBand(dc, MenuBand{x, line, x + advance, line + 1}, GetTextColor(dc));
        }
        x += advance;
    }
    return x;
}
