// Where the object viewer's parts go, in twips: the two lists beside each other between the
// bars at the top and the text panel at the bottom, the splitter's reach, and the stored
// window place read back safely.
#pragma once

namespace objviewer {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kMinimumLeftPane = 1500;
inline constexpr int kSplitterMargin = 500;
inline constexpr int kMinimumWidth = 3000;
inline constexpr int kDefaultLeftPane = 2700;

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

struct ViewerLayout {
    Box interfaces, members;
    int interfaceColumn = 0, memberColumn = 0;
};

// width and height of the window's inside; top: where the lists start (below the toolbar and
// the search bar, 0 without them); bottom: where they end (the text panel's top, or height).
ViewerLayout ComputeLayout(int width, int top, int bottom, int leftPane);

// Where a splitter dragged to x stops.
int ClampSplitter(int x, int width);

// A window place as stored: state 0 normal, 1 minimised, 2 maximised.
struct StoredPlace {
    int state = 0;
    int left = 600, top = 600, width = 2000, height = 4000;
};
// A minimised window opens normal; a negative left or top becomes 0; the window is at least
// kMinimumWidth wide.
StoredPlace UsablePlace(StoredPlace stored);

}  // namespace objviewer
