// The form position dialog's proportions: the screen's miniature, the form's rectangle in
// it and the form's place read back from the rectangle.
#include <gtest/gtest.h>

#include "designer/FormPlacement.h"

namespace {

bool Same(const PlacementRect& a, const PlacementRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace

TEST(FormPlacement, TheMiniatureKeepsTheScreensShapeAndFitsCentred) {
    const struct {
        int innerWidth, innerHeight, screenWidth, screenHeight, margin;
        PlacementRect expected;
    } cases[] = {
        {480, 360, 1280, 1024, 40, {40, 20, 400, 320}},  // the height limits it
        {480, 360, 1920, 1080, 40, {20, 56, 440, 248}},  // the width limits it
        {200, 600, 1024, 768, 40, {20, 240, 160, 120}},
        {30, 30, 1024, 768, 40, {15, 15, 0, 0}},  // no room
    };
    for (const auto& c : cases) {
        const PlacementRect picture = FitScreenPicture(c.innerWidth, c.innerHeight, c.screenWidth, c.screenHeight, c.margin);
        EXPECT_TRUE(Same(picture, c.expected)) << c.innerWidth << "x" << c.innerHeight << " for " << c.screenWidth << "x"
                                               << c.screenHeight << ": " << picture.left << "," << picture.top << " "
                                               << picture.width << "x" << picture.height;
    }
}

TEST(FormPlacement, TheFormsRectangleAndItsPlaceGoInProportionBothWays) {
    const PlacementRect picture{40, 20, 400, 320};  // a 1280 x 1024 screen
    const struct {
        int left, top, width, height;
        PlacementRect rectangle;
    } forms[] = {
        {0, 0, 320, 200, {40, 20, 100, 63}},
        {640, 512, 1280, 1024, {240, 180, 400, 320}},
        {-64, 1024, 32, 32, {20, 340, 10, 10}},
    };
    for (const auto& form : forms)
        EXPECT_TRUE(Same(FormInPicture(picture, form.left, form.top, form.width, form.height, 1280, 1024), form.rectangle))
            << form.left << "," << form.top;

    const struct {
        int x, y;
        FormOrigin origin;
    } drops[] = {{40, 20, {0, 0}}, {240, 180, {640, 512}}, {41, 21, {3, 3}}, {39, 19, {-3, -3}}, {440, 340, {1280, 1024}}};
    for (const auto& drop : drops) {
        const FormOrigin origin = FormOriginAt(picture, drop.x, drop.y, 1280, 1024);
        EXPECT_EQ(origin.left, drop.origin.left) << drop.x;
        EXPECT_EQ(origin.top, drop.origin.top) << drop.y;
    }
}
