/*
 * Paints a table of shapes that ends at the first entry with a null name. Each shape gets its own
 * pen, and closed shapes also get a solid brush. Lines and polylines are drawn within the shape's
 * left, top, right and bottom.
 */
#include "quil/QuilShapes.h"

namespace {

// Selects a GDI object for the life of the scope and deletes it afterwards.
class SelectedObject {
public:
    // The previous object is put back before the delete, because a GDI object still selected into
    // a device context cannot be deleted.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

void DrawLine(HDC dc, const QuilShape& shape) {
    switch (shape.direction) {
    case kQuilLineHorizontal:
        MoveToEx(dc, shape.left, shape.top, nullptr);
        LineTo(dc, shape.right, shape.top);
        break;
    case kQuilLineVertical:
        MoveToEx(dc, shape.left, shape.top, nullptr);
        LineTo(dc, shape.left, shape.bottom);
        break;
    case kQuilLineDown:
        MoveToEx(dc, shape.left, shape.top, nullptr);
        LineTo(dc, shape.right, shape.bottom);
        break;
    // Drawn from the top right to the bottom left, the diagonal opposite to kQuilLineDown.
    case kQuilLineUp:
        MoveToEx(dc, shape.right, shape.top, nullptr);
        LineTo(dc, shape.left, shape.bottom);
        break;
    default:
        break;
    }
}

// Points are offsets from left and top, and the list ends at a point with negative x. Each point's
// drawToNext says whether the pen draws to the next point or only moves there. Example: (0,0)
// drawing, (10,0) not, (10,10), then x -1 draws from 0,0 to 10,0 and moves to 10,10.
void DrawPolyline(HDC dc, const QuilShape& shape) {
    const QuilShapePoint* point = shape.points;
    if (!point) return;
    MoveToEx(dc, shape.left + point->x, shape.top + point->y, nullptr);
    if (point->x < 0) return;
    for (const QuilShapePoint* previous = point++; point->x >= 0; previous = point++) {
        if (previous->drawToNext) LineTo(dc, shape.left + point->x, shape.top + point->y);
        else MoveToEx(dc, shape.left + point->x, shape.top + point->y, nullptr);
    }
}

}  // namespace

void QuilPaintShapes(HDC dc, const QuilShape* shapes) {
    if (!dc || !shapes) return;
    for (const QuilShape* shape = shapes; shape->name; ++shape) {
        // A negative border width selects a null pen, so the shape has no outline.
        HPEN pen = shape->borderWidth < 0 ? CreatePen(PS_NULL, 0, 0)
                                          : CreatePen(PS_SOLID, shape->borderWidth, shape->borderColor);
        SelectedObject penScope(dc, pen);
        switch (shape->kind) {
        case kQuilShapeEllipse: {
            SelectedObject brush(dc, CreateSolidBrush(shape->fillColor));
            Ellipse(dc, shape->left, shape->top, shape->right, shape->bottom);
            break;
        }
        case kQuilShapeRect: {
            SelectedObject brush(dc, CreateSolidBrush(shape->fillColor));
            Rectangle(dc, shape->left, shape->top, shape->right, shape->bottom);
            break;
        }
        case kQuilShapeRoundRect: {
            SelectedObject brush(dc, CreateSolidBrush(shape->fillColor));
            const int width = shape->right - shape->left, height = shape->bottom - shape->top;
            // Corners use a sixth of each side: a 60 by 30 shape gives 10 by 5.
            RoundRect(dc, shape->left, shape->top, shape->right, shape->bottom, width / 6, height / 6);
            break;
        }
        case kQuilShapeLine:
            DrawLine(dc, *shape);
            break;
        case kQuilShapePoly:
            DrawPolyline(dc, *shape);
            break;
        default:
            break;
        }
    }
}
