#include "hosts/window_layout.h"

#include <algorithm>
#include <cstdint>

#include "platform/vga.h"

namespace host {

PictureLayout layout_picture(int out_w, int out_h, bool fit) {
    constexpr int W = plat::kScreenW, H = plat::kScreenH;
    PictureLayout l;
    const int whole = std::min(out_w / W, out_h / H);
    if (!fit && whole >= 1) {
        l.picture = {(out_w - W * whole) / 2, (out_h - H * whole) / 2, W * whole, H * whole};
        return l;
    }
    Rect& r = l.picture;
    if (int64_t(out_w) * 3 > int64_t(out_h) * 4) {
        r.h = out_h;
        r.w = out_h * 4 / 3;
    } else {
        r.w = out_w;
        r.h = out_w * 3 / 4;
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    if (r.w % W == 0 && r.h % H == 0 && r.w / W == r.h / H) return l;  // a whole multiple after all
    // Scale by the whole multiple just above the area (so each pixel stays a sharp square),
    // then down with linear filtering.
    l.upscale = std::clamp(std::max((r.w + W - 1) / W, (r.h + H - 1) / H), 1, 16);
    return l;
}

Rect window_for_scale(int scale) {
    return {0, 0, (plat::kScreenW + 2 * kBorderW) * scale, (plat::kScreenH + 2 * kBorderH) * scale};
}

int scale_that_fits(int scale, int w, int h) {
    while (scale > 1) {
        const Rect r = window_for_scale(scale);
        if (r.w <= w && r.h <= h) break;
        --scale;
    }
    return std::max(scale, 1);
}

}  // namespace host
