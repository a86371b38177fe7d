// Where things are on the surface: form pixels (the model's coordinates, zoom 1) against
// the window's pixels (zoomed), the eight sizing handles around a selected control, and
// the grid steps the arrow keys move by. Plain logic: no window, no Windows header.
#pragma once

#include "Geometry.h"

namespace corvane {

// Clockwise from the top-left corner.
enum class Handle : int { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr int kHandleCount = 8;
// A handle's side in window pixels, whatever the zoom.
inline constexpr int kHandleSize = 6;

// The edges (SizeEdge bits) a handle moves.
unsigned HandleEdges(Handle handle);

// The window rectangle of a form rectangle at a zoom, and the form pixel a window pixel
// lies in (rounding down, also left of and above the form).
Rect ToWindow(const Rect& form, int zoom);
int ToForm(int windowPixel, int zoom);

// A handle's square, centred on the corner or the middle of the edge of a control drawn
// at `drawn` (window pixels).
Rect HandleRect(const Rect& drawn, Handle handle);
// The handle of a drawn control at a window point; corners win over edges.
Handle HandleAt(const Rect& drawn, int x, int y);

// The next multiple of grid from value in a direction (+1 or -1), always moving at least
// one pixel: what an arrow key moves an edge to. A grid of 0 or 1 moves by one pixel.
int NextGridLine(int value, int grid, int direction);

bool Contains(const Rect& rect, int x, int y);
// Whether a rectangle lies inside another (edges may touch).
bool Encloses(const Rect& outer, const Rect& inner);
Rect Union(const Rect& a, const Rect& b);
Rect Inflate(const Rect& rect, int by);

}  // namespace corvane
