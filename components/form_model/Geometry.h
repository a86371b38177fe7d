// Rectangles in form pixels and the grid the designer snaps them to.
#pragma once

#include <cstdint>

namespace corvane {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// The rectangle spanned by two corners of a drag in any direction.
Rect RectFromCorners(int x0, int y0, int x1, int y1);
Rect OffsetRect(Rect rect, int dx, int dy);
bool Intersects(const Rect& a, const Rect& b);

// The nearest multiple of grid (a grid of 0 or 1 leaves the value alone).
int SnapToGrid(int value, int grid);
// The distance to move by so that the reference's top-left corner, moved by about
// (dx, dy), lands on the grid: what a drag of a selection moves every control by.
void SnapMove(const Rect& reference, int& dx, int& dy, int gridX, int gridY);

// The edges a sizing handle moves.
enum SizeEdge : unsigned {
    kEdgeLeft = 1,
    kEdgeTop = 2,
    kEdgeRight = 4,
    kEdgeBottom = 8,
};
// The rectangle with the given edges moved by (dx, dy) and snapped to the grid; an edge
// never passes the opposite one (the control keeps at least one pixel).
Rect SnapResize(const Rect& rect, unsigned edges, int dx, int dy, int gridX, int gridY);

}  // namespace corvane
