// Where the window host puts the picture: whole multiples, centred; --fit's 4:3 area.
#include <gtest/gtest.h>

#include "hosts/window_layout.h"

using host::layout_picture;

TEST(WindowLayout, WholeMultiplesCentredInTheOverscan) {
    const struct {
        int w, h;
        int x, y, pw, ph;
    } cases[] = {
        {336, 252, 8, 6, 320, 240},         // --scale 1: the picture 1:1 inside its border
        {672, 504, 16, 12, 640, 480},       // --scale 2
        {1008, 756, 24, 18, 960, 720},      // --scale 3
        {640, 480, 0, 0, 640, 480},         // a window of exactly 2x
        {1280, 960, 0, 0, 1280, 960},       // full screen at 1280x960: 4x
        {1920, 1080, 320, 60, 1280, 960},   // full HD: 4x, the rest in the overscan colour
        {1000, 300, 340, 30, 320, 240},     // wide and low: 1x
    };
    for (const auto& c : cases) {
        const auto l = layout_picture(c.w, c.h, false);
        EXPECT_EQ(l.upscale, 0) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.w, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.h, c.ph) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, FitStretchesTo4By3ThroughTheWholeMultipleAbove) {
    auto l = layout_picture(1920, 1080, true);
    EXPECT_EQ(l.picture.w, 1440);
    EXPECT_EQ(l.picture.h, 1080);
    EXPECT_EQ(l.picture.x, 240);
    EXPECT_EQ(l.upscale, 5);  // 4.5x: drawn at 5x, filtered down
    l = layout_picture(1280, 960, true);
    EXPECT_EQ(l.upscale, 0) << "an exact multiple needs no filtering";
    EXPECT_EQ(l.picture.w, 1280);
    // A window below 320x240 is fitted even without --fit.
    l = layout_picture(200, 300, false);
    EXPECT_EQ(l.picture.w, 200);
    EXPECT_EQ(l.picture.h, 150);
    EXPECT_EQ(l.picture.y, 75);
    EXPECT_EQ(l.upscale, 1);
}

TEST(WindowLayout, AScaleTooLargeForTheDisplayIsReduced) {
    EXPECT_EQ(host::window_for_scale(2).w, 672);
    EXPECT_EQ(host::window_for_scale(2).h, 504);
    EXPECT_EQ(host::scale_that_fits(8, 1920, 1050), 4);
    EXPECT_EQ(host::scale_that_fits(3, 1920, 1050), 3);
    EXPECT_EQ(host::scale_that_fits(5, 300, 200), 1);
}
