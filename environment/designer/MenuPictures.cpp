/*
 * Makes the drop-down pictures from character patterns on every call. The matching pattern becomes
 * a one-bit bitmap, which is selected into a memory DC compatible with the target. It is then
 * blended onto the target in two passes, so only the inked pixels change.
 */
#include "designer/MenuPictures.h"

#include <cwchar>

#include "quil/QuilOwners.h"

namespace {

struct Pattern {
    const wchar_t* name;
    COLORREF ink;
    int width, height;
    // Only the first width characters of the first height rows are read.
    const char* rows[7];  // "x" is ink
};

constexpr Pattern kPictures[] = {
    {L"SUBMENU", RGB(0, 0, 0), 4, 7, {"x...", "xx..", "xxx.", "xxxx", "xxx.", "xx..", "x..."}},
    {L"SUBMENUSELECTED", RGB(255, 255, 255), 4, 7, {"x...", "xx..", "xxx.", "xxxx", "xxx.", "xx..", "x..."}},
    {L"CHECKMENU", RGB(0, 0, 0), 7, 7, {"......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x...."}},
    {L"CHECKMENUSELECTED", RGB(255, 255, 255), 7, 7,
     {"......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x...."}},
};

// A monochrome bitmap of the pattern: ink is 0, the rest 1 (rows padded to 16 bits).
QuilBitmap MakeBitmap(const Pattern& pattern) {
    // Two bytes a row, because monochrome bitmap rows are padded to 16 bits; this holds up to 7
    // rows of up to 16 columns.
    unsigned char bits[7 * 2] = {};
    for (int row = 0; row < pattern.height; ++row) {
        unsigned value = 0xFFFF;
        for (int column = 0; column < pattern.width; ++column)
            if (pattern.rows[row][column] == 'x') value &= ~(0x8000u >> column);
        bits[row * 2] = static_cast<unsigned char>(value >> 8);
        bits[row * 2 + 1] = static_cast<unsigned char>(value & 0xFF);
    }
    return QuilBitmap(CreateBitmap(pattern.width, pattern.height, 1, 1, bits));
}

class MemoryDC {
public:
    // The DC it made is deleted once, when it goes; it cannot be copied, so no second delete
    // happens.
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace

void DrawMenuPicture(HDC dc, const wchar_t* name, int x, int y) {
    for (const Pattern& pattern : kPictures) {
        if (std::wcscmp(pattern.name, name) != 0) continue;
        QuilBitmap bitmap = MakeBitmap(pattern);
        MemoryDC source(dc);
        if (!bitmap || !source.Get()) return;
        // Declared after the bitmap and the DC, so the selection is undone before either of them
        // is released.
        QuilSelection chosen(source.Get(), bitmap.Get());
        const COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
        // Black where the ink goes, the rest kept; then the ink's colour into the black.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        // With a monochrome source, 0 bits take the DC's text colour and 1 bits its background
        // colour, which is why both are set before each pass.
        BitBlt(dc, x, y, pattern.width, pattern.height, source.Get(), 0, 0, SRCAND);
        SetTextColor(dc, pattern.ink);
        SetBkColor(dc, RGB(0, 0, 0));
        BitBlt(dc, x, y, pattern.width, pattern.height, source.Get(), 0, 0, SRCPAINT);
        // The caller's colours come back, so the pictures leave the DC's text state as they found
        // it.
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        return;
    }
}
