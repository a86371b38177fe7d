#include "base/WindowPlace.h"

#include <algorithm>

namespace {

constexpr long kSmallestWidth = 200;
constexpr long kSmallestHeight = 150;
// How much of the title bar must be on the work area to grab it.
constexpr long kGrip = 48;

}  // namespace

RECT FirstStartPlace(const RECT& work) {
    const long width = work.right - work.left, height = work.bottom - work.top;
    const long marginX = width / 20, marginY = height / 20;
    return RECT{work.left + marginX, work.top + marginY, work.right - marginX, work.bottom - marginY};
}

RECT ReachablePlace(const RECT& stored, const RECT& work, const RECT& fallback) {
    long width = stored.right - stored.left, height = stored.bottom - stored.top;
    if (width < kSmallestWidth || height < kSmallestHeight) return fallback;
    const long workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    width = std::min(width, workWidth);
    height = std::min(height, workHeight);
    // The title bar must stay where the mouse can take it.
    const bool reachable = stored.right > work.left + kGrip && stored.left < work.right - kGrip &&
                           stored.top >= work.top - kGrip / 2 && stored.top < work.bottom - kGrip;
    if (!reachable) return fallback;
    const long left = std::clamp<long>(stored.left, work.left - width + kGrip, work.right - kGrip);
    const long top = std::clamp<long>(stored.top, work.top, work.bottom - kGrip);
    return RECT{left, top, left + width, top + height};
}
