/*
 * Converts between form pixels and zoomed window pixels, places and hit-tests the eight sizing
 * handles, and steps values to grid lines. ToWindow and ToForm are inverse conversions, with
 * ToForm rounding toward minus infinity. HandleAt builds on HandleRect and the rectangle helpers
 * Contains and Inflate.
 */
#include "SurfaceGeometry.h"

#include <algorithm>

namespace corvane {

unsigned HandleEdges(Handle handle) {
    switch (handle) {
    case Handle::TopLeft: return kEdgeLeft | kEdgeTop;
    case Handle::Top: return kEdgeTop;
    case Handle::TopRight: return kEdgeRight | kEdgeTop;
    case Handle::Right: return kEdgeRight;
    case Handle::BottomRight: return kEdgeRight | kEdgeBottom;
    case Handle::Bottom: return kEdgeBottom;
    case Handle::BottomLeft: return kEdgeLeft | kEdgeBottom;
    case Handle::Left: return kEdgeLeft;
    case Handle::None: break;
    }
    return 0;
}

Rect ToWindow(const Rect& form, int zoom) {
    return Rect{form.left * zoom, form.top * zoom, form.right * zoom, form.bottom * zoom};
}

int ToForm(int windowPixel, int zoom) {
    // A zoom of 0 or 1 returns the pixel unchanged, so no division by zero happens.
    if (zoom <= 1) return windowPixel;
    // Negative pixels round down, not toward zero. Example at zoom 3: -1 gives -1 and -4 gives -2.
    return windowPixel >= 0 ? windowPixel / zoom : -((-windowPixel + zoom - 1) / zoom);
}

Rect HandleRect(const Rect& drawn, Handle handle) {
    const unsigned edges = HandleEdges(handle);
    const int middleX = (drawn.left + drawn.right) / 2, middleY = (drawn.top + drawn.bottom) / 2;
    // Handles sit just outside the control, so a small control stays visible between them.
    const int x = (edges & kEdgeLeft) ? drawn.left - kHandleSize : (edges & kEdgeRight) ? drawn.right : middleX - kHandleSize / 2;
    const int y = (edges & kEdgeTop) ? drawn.top - kHandleSize : (edges & kEdgeBottom) ? drawn.bottom : middleY - kHandleSize / 2;
    return Rect{x, y, x + kHandleSize, y + kHandleSize};
}

Handle HandleAt(const Rect& drawn, int x, int y) {
    // On small controls the corner and middle squares overlap, so corners are tried first.
    static constexpr Handle kOrder[] = {Handle::TopLeft, Handle::TopRight, Handle::BottomRight, Handle::BottomLeft,
                                        Handle::Top,     Handle::Right,    Handle::Bottom,      Handle::Left};
    for (const Handle handle : kOrder)
        if (Contains(Inflate(HandleRect(drawn, handle), 1), x, y)) return handle;
    return Handle::None;
}

int NextGridLine(int value, int grid, int direction) {
    if (grid <= 1) return value + direction;
    // Going up returns the next multiple strictly above value. Example with grid 8: 5 gives 8, 8
    // gives 16, -5 and -8 both give 0.
    if (direction > 0) return (value >= 0 ? value / grid + 1 : -((-value) / grid) + ((-value) % grid ? 0 : 1)) * grid;
    // Down to the previous multiple strictly below value.
    const int below = value - 1;
    // Example with grid 8: 8 and 5 give 0, 0 gives -8, -3 gives -8.
    return (below >= 0 ? below / grid : -((-below + grid - 1) / grid)) * grid;
}

bool Contains(const Rect& rect, int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

bool Encloses(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty rectangle adds nothing, so a union can start from an empty one.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Rect Inflate(const Rect& rect, int by) { return Rect{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by}; }

}  // namespace corvane
