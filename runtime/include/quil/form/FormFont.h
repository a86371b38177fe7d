// Fonts of form descriptions: a "Font= BeginFont" line and the six lines after it become
// an OLE font object.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <string>

#include "quil/form/FormText.h"

namespace quil::form {

struct FontBlock {
    std::string faceName;  // at most 31 characters, as a LOGFONT holds
    bool italic = false, underline = false, strikeOut = false;
    int height = 0;        // pixels; negative is the character height
    int weight = 0;
};

// Reads the seven lines after beginLine; keys missing from them stay 0.
FontBlock ReadFontBlock(const FormText& text, int beginLine);

// The screen's vertical pixels per logical inch, read once per process.
int ScreenPixelsPerInchY();

// Point size in 1/10000 points (the CY of a font description) for a pixel height.
LONGLONG PixelHeightToFontSize(int height, int pixelsPerInch);

HRESULT CreateFontObject(const FontBlock& block, REFIID iid, void** object);

}  // namespace quil::form
