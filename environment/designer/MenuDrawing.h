// Writing the designed menu's captions the way the bar and its drop-downs both do:
// character by character, a "&" marker underlining the character after it.
#pragma once

#include <windows.h>

#include <string>

#include "designer/MenuLayout.h"

// The widths of single characters in the font selected into dc.
CharacterWidth CharacterWidthsOf(HDC dc);
// The height of "j8g" in the font selected into dc.
int MenuTextHeight(HDC dc);
// Writes the caption from (x, y) in the current text colour and returns the x reached.
int DrawCaption(HDC dc, const std::wstring& caption, int x, int y);
// Fills a band with one colour.
void FillBand(HDC dc, const MenuBand& band, COLORREF colour);
