// Fonts of form descriptions: a "Font= BeginFont" line and the six lines after it become
// an OLE font object.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include "quil/form/FormFontBlock.h"

namespace quil::form {

// The screen's vertical pixels per logical inch, read once per process.
int ScreenPixelsPerInchY();

// Point size in 1/10000 points (the CY of a font description) for a pixel height.
LONGLONG PixelHeightToFontSize(int height, int pixelsPerInch);

HRESULT CreateFontObject(const FontBlock& block, REFIID iid, void** object);

}  // namespace quil::form
