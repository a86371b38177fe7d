/*
 * Turns the window's inside, in twips, into boxes for the two lists, keeps a dragged splitter
 * inside the window, and makes a stored window place usable. Every value stays in twips; callers
 * divide by kTwipsPerPixel.
 */
#include "viewer/ViewerLayout.h"

#include <algorithm>

namespace objviewer {

ViewerLayout ComputeLayout(int width, int top, int bottom, int leftPane) {
    ViewerLayout layout;
    const int height = std::max(0, bottom - top);
    const int left = std::max(kMinimumLeftPane, leftPane);
    layout.interfaces = {0, top, left, height};
    // Example: width 9000 and leftPane 2700 put the members list at 2740, 6160 wide, with columns
    // of 2100 and 5560.
    layout.members = {left + 40, top, std::max(0, width - (left + 140)), height};
    layout.interfaceColumn = std::max(0, layout.interfaces.width - 600);
    layout.memberColumn = std::max(0, layout.members.width - 600);
    return layout;
}

int ClampSplitter(int x, int width) {
    return std::max(kSplitterMargin, std::min(x, width - kSplitterMargin));
}

StoredPlace UsablePlace(StoredPlace stored) {
    if (stored.state == 1) stored.state = 0;
    stored.left = std::max(0, stored.left);
    stored.top = std::max(0, stored.top);
    stored.width = std::max(kMinimumWidth, stored.width);
    stored.height = std::max(0, stored.height);
    return stored;
}

}  // namespace objviewer
