// Where the window host puts the 320x240 picture in a window or on a screen of a given size.
#pragma once

namespace host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PictureLayout {
    Rect picture;      // where the picture goes; the rest shows the overscan colour
    int upscale = 0;   // fit mode: first scale the picture by this whole multiple, then
                       // filter it down (0: drawn directly with square, sharp pixels)
};

// The overscan border a monitor shows around the picture at 1x: the window for --scale N is
// (320 + 2 * 8) x (240 + 2 * 6) times N, still 4:3.
inline constexpr int kBorderW = 8, kBorderH = 6;

// Whole multiples: the largest whole multiple of 320x240 that fits, centred. Fit: the
// largest 4:3 area. A window smaller than 320x240 is always fitted.
PictureLayout layout_picture(int out_w, int out_h, bool fit);

// The window's size for --scale N.
Rect window_for_scale(int scale);

// The largest scale, at most `scale`, whose window fits an area of w x h (at least 1).
int scale_that_fits(int scale, int w, int h);

}  // namespace host
