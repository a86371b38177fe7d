// Where the parts of docking go: a docking place's slider and docked window, the bar that
// follows a dragged slider, the sizes a place may take, the docking frame's looks, and the
// place a dragged tool window would land in. Plain rectangles in pixels, tested without
// windows.
#pragma once

#include <windows.h>

#include <vector>

// The edge a docking place lies along, numbered as the place reports it.
enum class DockSide { None = 0, Right = 1, Left = 2, Bottom = 3, Top = 4 };

// The main window's places in their order: left, right, bottom, top.
DockSide SideOfPlace(int index);
// Left and right places are sized by their width, the others by their height.
inline bool SizedByWidth(DockSide side) { return side == DockSide::Left || side == DockSide::Right; }

// The slider lies along the place's inner edge, the docked window fills the rest.
RECT SliderRect(DockSide side, int width, int height, int slider);
RECT DockedWindowRect(DockSide side, int width, int height, int slider);
// The bar that shows a dragged slider: across the place, 3 pixels either side of the cursor
// (screen coordinates).
RECT SliderBar(DockSide side, const RECT& placeOnScreen, POINT cursor);
// The place's new width or height after a slider drag from start to now: the distance moved
// towards the inside of the main window is added.
int DraggedSize(DockSide side, int startSize, POINT start, POINT now);
// A size a place may take: with a ratio, less than that share of the main window's client
// extent (width for left and right places, height for the others) and more than three
// slider thicknesses; without a ratio (0) or without a main window (extent 0), any.
bool SizeAccepted(int size, int mainExtent, double maxRatio, int slider);

// The docking frame: a caption bar while floating, a grip strip down the left edge when
// docked at the top or bottom, a grip strip along the top when docked at the left or right.
enum class FrameLook { Caption = 0, VerticalGrip = 1, HorizontalGrip = 2 };
FrameLook LookOfSide(DockSide side);
struct FrameParts {
    RECT frame{};
    RECT close{};
    bool closeShown = true;
};
// The frame and its close button in the tool window's client area of that size.
FrameParts PlaceFrame(FrameLook look, int width, int height, int captionHeight);
// What is left of the tool window beside the frame.
RECT ContentBesideFrame(FrameLook look, const RECT& frame, int width, int height);

// A place a dragged tool window may be dropped into, in screen coordinates.
struct DropPlace {
    RECT zone{};
    bool occupied = false;
};
// The first place (numbered from 1) other than the one the window is docked in (0 when it
// floats) that is free and holds the cursor; -1 when none does.
int ChooseDockTarget(const std::vector<DropPlace>& places, POINT cursor, int dockedIn);
// The floating outline of a dragged window: its size, at the cursor less the grab offset,
// never smaller than the least size.
RECT FloatingOutline(POINT cursor, POINT grabOffset, SIZE windowSize, SIZE leastSize);
