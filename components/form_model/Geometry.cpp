/*
 * Rectangle arithmetic plus grid snapping, where a move snaps a reference corner and a resize
 * snaps each moved edge while keeping the rectangle at least one pixel across.
 */
#include "Geometry.h"

#include <algorithm>

namespace corvane {

Rect RectFromCorners(int x0, int y0, int x1, int y1) {
    return Rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Rect OffsetRect(Rect rect, int dx, int dy) {
    return Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

bool Intersects(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not intersect.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int SnapToGrid(int value, int grid) {
    if (grid <= 1) return value;
    // Round half away from zero, the same on both sides of the origin.
    const int half = grid / 2;
    // With grid 8: 12 gives (12+4)/8*8 = 16, 11 gives 8, and -12 gives -16.
    if (value >= 0) return (value + half) / grid * grid;
    return -((-value + half) / grid * grid);
}

void SnapMove(const Rect& reference, int& dx, int& dy, int gridX, int gridY) {
    // Snaps where the corner would land and returns the difference: left 5, dx 10 and grid 8 give
    // SnapToGrid(15) = 16, so dx becomes 11.
    dx = SnapToGrid(reference.left + dx, gridX) - reference.left;
    dy = SnapToGrid(reference.top + dy, gridY) - reference.top;
}

Rect SnapResize(const Rect& rect, unsigned edges, int dx, int dy, int gridX, int gridY) {
    Rect result = rect;
    // Each clamp is against the original opposite edge of rect, not against the result.
    if (edges & kEdgeLeft) result.left = std::min(SnapToGrid(rect.left + dx, gridX), rect.right - 1);
    if (edges & kEdgeRight) result.right = std::max(SnapToGrid(rect.right + dx, gridX), rect.left + 1);
    if (edges & kEdgeTop) result.top = std::min(SnapToGrid(rect.top + dy, gridY), rect.bottom - 1);
    if (edges & kEdgeBottom) result.bottom = std::max(SnapToGrid(rect.bottom + dy, gridY), rect.top + 1);
    return result;
}

}  // namespace corvane
