// Small pictures drawn with GDI at start-up for image lists (tree items, toolbar buttons):
// plain shapes that read the same on every display and need no resource files.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <initializer_list>

using PicturePainter = std::function<void(HDC)>;

// An image list of size x size pictures, one per painter in order. Each painter draws on
// a magenta background, which shows as whatever the picture is drawn over.
HIMAGELIST DrawnImageList(int size, std::initializer_list<PicturePainter> painters);

// A filled rectangle with its edge, as Rectangle draws it (right and bottom excluded).
void FilledBox(HDC dc, RECT box, COLORREF fill, COLORREF edge);
// A straight line from one point to another, the end point excluded, in a pen of a width.
void DrawnLine(HDC dc, POINT from, POINT to, COLORREF colour, int width = 1);
