// Where a window goes when it opens: its stored place when a user can reach it, otherwise
// a place that fits the screen. Pure rectangles, so the rules are tested without windows.
#pragma once

#include <windows.h>

// Stored places are in twips; none lies beyond what a screen coordinate holds (32767
// pixels), so sums of them never overflow.
inline constexpr long kLargestPlaceTwips = 32767L * 15;

// The first start of the main window: most of the work area, as an IDE is used.
RECT FirstStartPlace(const RECT& work);

// A stored place with a size too small to use, or one that lies (almost) off the work
// area, gives the fallback; a place partly off-screen moves back on.
RECT ReachablePlace(const RECT& stored, const RECT& work, const RECT& fallback);
