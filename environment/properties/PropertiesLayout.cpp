/*
 * Turns the window's client size into pixel rectangles for its parts. Outside a tab, the docking
 * frame takes a strip along the top or left edge. The drop-down and the tab strip share what
 * remains, inside a 2-pixel margin. Editors are placed relative to a value cell's rectangle.
 */
#include "properties/PropertiesLayout.h"

#include <algorithm>

PropertiesPlaces PlaceProperties(PropertiesFrame frame, int innerWidth, int innerHeight, int frameSize,
                                 int dropDownHeight) {
    PropertiesPlaces places;
    // These defaults serve the Tab case: a 2-pixel margin on each side, so an innerWidth of 200
    // gives a width of 196.
    int left = 2, top = 2, width = innerWidth - 4;
    switch (frame) {
    case PropertiesFrame::Tab:
        break;
    case PropertiesFrame::Side:
        places.frame = GridRect{0, 0, frameSize, innerHeight};
        left = frameSize + 2;
        // With a 20-pixel side frame and innerWidth 200, the drop-down starts at x 22 and is 176
        // wide.
        width = innerWidth - frameSize - 4;
        break;
    case PropertiesFrame::Top:
        places.frame = GridRect{0, 0, innerWidth, frameSize};
        top = frameSize + 2;
        break;
    }
    // This clamp makes a window narrower than its margins and frame yield empty rectangles rather
    // than inverted ones.
    width = std::max(0, width);
    places.controls = GridRect{left, top, left + width, top + dropDownHeight};
    const int tabsTop = places.controls.bottom + 5;
    // The tab strip starts 5 pixels below the drop-down's closed height. The max keeps its bottom
    // from rising above its top in a very short window.
    places.tabs = GridRect{left, tabsTop, left + width, std::max(tabsTop, innerHeight)};
    return places;
}

EditorPlaces PlaceEditors(const GridRect& cell, int rowHeight, int buttonWidth) {
    EditorPlaces places;
    const int width = cell.right - cell.left;
    places.text = GridRect{cell.left, cell.top + 3, cell.right, cell.top + rowHeight};
    // For a cell at left 100, 80 wide, with 16-pixel rows, the list spans x 96 to 181 and is 20
    // pixels tall.
    places.list = GridRect{cell.left - 4, cell.top - 1, cell.left - 4 + width + 5, cell.top - 1 + rowHeight + 4};
    const int height = rowHeight + 4;
    places.select = GridRect{cell.right - buttonWidth, cell.top, cell.right, cell.top + height};
    places.remove = GridRect{places.select.left - buttonWidth, cell.top, places.select.left, cell.top + height};
    return places;
}
