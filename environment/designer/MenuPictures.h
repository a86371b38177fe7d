// The pictures a designed drop-down's items carry: the sub-menu arrow ("SUBMENU") and the
// check mark ("CHECKMENU"), each also for a selected item ("SUBMENUSELECTED",
// "CHECKMENUSELECTED", white to stand on the selection's navy). They are small monochrome
// bitmaps made from patterns here, so that the program and its tests carry the same ones.
#pragma once

#include <windows.h>

// Draws the named picture with its top left corner at (x, y), leaving the background as it
// is; an unknown name draws nothing.
void DrawMenuPicture(HDC dc, const wchar_t* name, int x, int y);
