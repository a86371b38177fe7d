// Shape tables: static data of a form class describing the lines, rectangles, ellipses
// and polylines that the form paints (shapes are not controls at run time).
#pragma once

#include <windows.h>

enum QuilShapeKind : LONG {
    kQuilShapeEllipse = 1,
    kQuilShapeLine = 2,
    kQuilShapeRect = 3,
    kQuilShapePoly = 4,
    kQuilShapeRoundRect = 5,
};

enum QuilLineDirection : LONG {
    kQuilLineHorizontal = 1,
    kQuilLineVertical = 2,
    kQuilLineDown = 3,  // top-left to bottom-right
    kQuilLineUp = 4,    // top-right to bottom-left
};

// Relative to the shape's left and top; a negative x ends the list.
struct QuilShapePoint {
    LONG x, y;
    LONG drawToNext;
};

struct QuilShape {
    const char* name;  // null ends the table
    LONG kind;
    LONG left, top, right, bottom;
    COLORREF borderColor;
    COLORREF fillColor;
    LONG borderWidth;  // negative: no outline
    LONG direction;    // lines only
    const QuilShapePoint* points;  // polylines only
};

// Paints the shapes of a table onto a device context.
void QuilPaintShapes(HDC dc, const QuilShape* shapes);
