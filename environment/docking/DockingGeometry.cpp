/*
 * Plain rectangle arithmetic for docking, in pixels and without windows. Each DockSide picks which
 * edge of a place holds the slider and which direction of drag grows it. The frame functions
 * derive the caption or grip strip and its close button from the system caption height, and the
 * drop functions choose where a dragged window would land.
 */
#include "docking/DockingGeometry.h"

#include <algorithm>

DockSide SideOfPlace(int index) {
    static constexpr DockSide kSides[] = {DockSide::Left, DockSide::Right, DockSide::Bottom, DockSide::Top};
    // Indices outside 0..3 give None, which the other functions treat as no side.
    return index >= 0 && index < 4 ? kSides[index] : DockSide::None;
}

// The slider lies on the edge facing the main window's inside: for a Left place of width 150 with
// a 4-pixel slider it is {146,0,150,height}.
RECT SliderRect(DockSide side, int width, int height, int slider) {
    switch (side) {
    case DockSide::Right:
        return RECT{0, 0, slider, height};
    case DockSide::Left:
        return RECT{width - slider, 0, width, height};
    case DockSide::Bottom:
        return RECT{0, 0, width, slider};
    case DockSide::Top:
        return RECT{0, height - slider, width, height};
    case DockSide::None:
        break;
    }
    return RECT{};
}

RECT DockedWindowRect(DockSide side, int width, int height, int slider) {
    // Clamped at 0 so a place thinner than its slider gives an empty window rather than a negative
    // one.
    const int across = std::max(0, width - slider), down = std::max(0, height - slider);
    switch (side) {
    case DockSide::Right:
        return RECT{slider, 0, slider + across, height};
    case DockSide::Left:
        return RECT{0, 0, across, height};
    case DockSide::Bottom:
        return RECT{0, slider, width, slider + down};
    case DockSide::Top:
        return RECT{0, 0, width, down};
    case DockSide::None:
        break;
    }
    return RECT{0, 0, width, height};
}

RECT SliderBar(DockSide side, const RECT& place, POINT cursor) {
    // The bar is 6 pixels thick, centred on the cursor, and spans the whole place.
    if (SizedByWidth(side)) return RECT{cursor.x - 3, place.top, cursor.x + 3, place.bottom};
    return RECT{place.left, cursor.y - 3, place.right, cursor.y + 3};
}

int DraggedSize(DockSide side, int startSize, POINT start, POINT now) {
    switch (side) {
    case DockSide::Right:
        // Example: a Right place whose slider is dragged 20 pixels left grows by 20, since start.x
        // - now.x is 20.
        return startSize + (start.x - now.x);
    case DockSide::Left:
        return startSize + (now.x - start.x);
    case DockSide::Bottom:
        return startSize + (start.y - now.y);
    case DockSide::Top:
        return startSize + (now.y - start.y);
    case DockSide::None:
        break;
    }
    return startSize;
}

bool SizeAccepted(int size, int mainExtent, double maxRatio, int slider) {
    if (maxRatio <= 0 || mainExtent <= 0) return true;
    // Example: size 300, extent 1000, ratio 0.5, slider 4 is accepted because 0.3 < 0.5 and 300 >
    // 12.
    return static_cast<double>(size) / mainExtent < maxRatio && size > 3 * slider;
}

FrameLook LookOfSide(DockSide side) {
    if (SizedByWidth(side)) return FrameLook::HorizontalGrip;
    if (side == DockSide::Top || side == DockSide::Bottom) return FrameLook::VerticalGrip;
    return FrameLook::Caption;
}

FrameParts PlaceFrame(FrameLook look, int width, int height, int caption) {
    FrameParts parts;
    // Example: caption height 18 gives a 14-pixel button and a 16-pixel strip.
    const int button = std::max(0, caption - 4), strip = std::max(0, caption - 2);
    switch (look) {
    case FrameLook::Caption:
        parts.frame = RECT{0, 0, width, caption};
        parts.close = RECT{width - caption + 1, 2, width - caption + 1 + button, 2 + button};
        break;
    case FrameLook::VerticalGrip:
        // Strips of 30 pixels or less get a fixed 10-pixel frame and no close button.
        if (height > 30) {
            parts.frame = RECT{0, 0, strip, height};
            parts.close = RECT{1, 1, 1 + button, 1 + button};
        } else {
            parts.frame = RECT{0, 0, 10, height};
            parts.closeShown = false;
        }
        break;
    case FrameLook::HorizontalGrip:
        if (width > 30) {
            parts.frame = RECT{0, 0, width, strip};
            parts.close = RECT{width - strip - 1, 1, width - strip - 1 + button, 1 + button};
        } else {
            parts.frame = RECT{0, 0, width, 10};
            parts.closeShown = false;
        }
        break;
    }
    return parts;
}

RECT ContentBesideFrame(FrameLook look, const RECT& frame, int width, int height) {
    // The max keeps the content rectangle from inverting when the frame is larger than the window.
    if (look == FrameLook::VerticalGrip) return RECT{frame.right, 0, std::max<LONG>(frame.right, width), height};
    return RECT{0, frame.bottom, width, std::max<LONG>(frame.bottom, height)};
}

int ChooseDockTarget(const std::vector<DropPlace>& places, POINT cursor, int dockedIn) {
    for (size_t i = 0; i < places.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Where zones overlap, the first eligible place in order wins.
        if (number == dockedIn || places[i].occupied) continue;
        if (PtInRect(&places[i].zone, cursor)) return number;
    }
    return -1;
}

RECT FloatingOutline(POINT cursor, POINT grab, SIZE size, SIZE least) {
    const LONG width = std::max(size.cx, least.cx), height = std::max(size.cy, least.cy);
    const LONG left = cursor.x - grab.x, top = cursor.y - grab.y;
    return RECT{left, top, left + width, top + height};
}
