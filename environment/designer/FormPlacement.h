// The proportions of the form position dialog: the screen's miniature, the designed form's
// rectangle in it, and the form's place read back from where the rectangle was dropped.
// The dialog's sizes are in its pixels; the form's and the screen's in screen pixels.
#pragma once

struct PlacementRect {
    int left, top, width, height;
};
struct FormOrigin {
    int left, top;
};

// The screen's miniature: the screen's aspect ratio, as wide as fits within the inner size
// less the margin in both directions (one pixel narrower at a time), centred.
PlacementRect FitScreenPicture(int innerWidth, int innerHeight, int screenWidth, int screenHeight, int margin);
// The form's rectangle in the miniature, in proportion to the screen.
PlacementRect FormInPicture(const PlacementRect& picture, int formLeft, int formTop, int formWidth, int formHeight,
                            int screenWidth, int screenHeight);
// The form's (Left) and (Top) for a rectangle whose corner lies at (left, top), rounded.
FormOrigin FormOriginAt(const PlacementRect& picture, int left, int top, int screenWidth, int screenHeight);
