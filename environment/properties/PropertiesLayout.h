// Where the properties window puts its parts, in pixels: the controls drop-down, the tab
// strip below it, the docking frame, and the editor over a value cell. Plain arithmetic.
#pragma once

#include "properties/GridModel.h"
#include "properties/PropertyEditRules.h"

// How the window sits: inside the project explorer's page, or as a tool window whose
// docking frame runs along its top or (docked at a side) down its left edge.
enum class PropertiesFrame { Tab, Top, Side };

struct PropertiesPlaces {
    GridRect frame;     // the docking frame (empty in a tab)
    GridRect controls;  // the drop-down (its closed height)
    GridRect tabs;      // the tab strip, down to the bottom
};

// inner: the window's client size; frameSize: the frame's height (Top) or width (Side).
PropertiesPlaces PlaceProperties(PropertiesFrame frame, int innerWidth, int innerHeight, int frameSize,
                                 int dropDownHeight);

// Where an editor goes over a value cell (grid pixels). The text box sits 3 pixels into
// the row; the list 4 pixels to the left and 1 up, 5 wider; the "..." button at the right
// edge of the shown width, as tall as the row, the delete button left of it.
struct EditorPlaces {
    GridRect text, list, select, remove;
};
EditorPlaces PlaceEditors(const GridRect& cell, int rowHeight, int buttonWidth);
