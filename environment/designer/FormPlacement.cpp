/*
 * Scales between the dialog's pixels and screen pixels by rounded ratios. FitScreenPicture sizes
 * the miniature first. FormInPicture maps the form's rectangle into it, and FormOriginAt maps a
 * dropped corner back, so both of those need the picture FitScreenPicture returned.
 */
#include "designer/FormPlacement.h"

#include <cmath>

namespace {

// A zero or negative denominator gives 0 instead of dividing, and lround rounds halves away from
// zero.
int Scaled(int value, int numerator, int denominator) {
    if (denominator <= 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

PlacementRect FitScreenPicture(int innerWidth, int innerHeight, int screenWidth, int screenHeight, int margin) {
    int width = innerWidth - margin;
    const int room = innerHeight - margin;
    if (width <= 0 || room <= 0 || screenWidth <= 0 || screenHeight <= 0) return {innerWidth / 2, innerHeight / 2, 0, 0};
    int height = Scaled(width, screenHeight, screenWidth);
    // Narrows one pixel at a time until the height fits: with inner 420 by 300, margin 20 and
    // screen 1600 by 1200, width 374 gives 281 and width 373 gives 280, so the picture is 373 by
    // 280 at (23, 10).
    while (height > room && width > 1) {
        --width;
        height = Scaled(width, screenHeight, screenWidth);
    }
    return {(innerWidth - width) / 2, (innerHeight - height) / 2, width, height};
}

PlacementRect FormInPicture(const PlacementRect& picture, int formLeft, int formTop, int formWidth, int formHeight,
                            int screenWidth, int screenHeight) {
    return {picture.left + Scaled(picture.width, formLeft, screenWidth), picture.top + Scaled(picture.height, formTop, screenHeight),
            Scaled(picture.width, formWidth, screenWidth), Scaled(picture.height, formHeight, screenHeight)};
}

FormOrigin FormOriginAt(const PlacementRect& picture, int left, int top, int screenWidth, int screenHeight) {
    return {Scaled(left - picture.left, screenWidth, picture.width), Scaled(top - picture.top, screenHeight, picture.height)};
}
