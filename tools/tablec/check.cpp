// Validation of a compiled table: what the rules and the engine expect of the picture, the
// flippers and the sprites.
#include <sstream>

#include "display/table_data.h"
#include "tables/shared/palette_flippers.h"
#include "tools/tablec/model.h"

namespace tablec {

namespace {

// Formats a point as "(x, y)" for messages.
std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The corners are inclusive, so {0,0,3,3} and {3,0,5,3} overlap at column 3.
struct Rect {
    int x0, y0, x1, y1;  // inclusive
    bool overlaps(const Rect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// A sprite is 4 * b points wide. For example, x = 10 and b = 2 give x1 = 17.
Rect box_of(const Sprite& s) { return {s.x, s.y, s.x + 4 * s.b - 1, s.y + s.h - 1}; }

}  // namespace

// Collects every problem as a message instead of stopping at the first, and an empty result means
// the table passes. s.flippers and c.flippers are indexed in parallel, so they must have the same
// length and order. s.profile must be set.
std::vector<std::string> validate(const Source& s, const Compiled& c) {
    std::vector<std::string> out;
    const Profile& p = *s.profile;
    // The picture is row-major and kW points wide.
    auto pic = [&](int x, int y) { return int(c.picture[size_t(y) * kW + size_t(x)]); };

    // Colours: every point has a palette entry; the message colour is never in the picture.
    ColourSet used;
    for (uint8_t v : c.picture) used.set(v);
    for (int i = 0; i < 256; ++i) {
        if (!used.test(size_t(i))) continue;
        if (!s.palette_set.test(size_t(i))) out.push_back("picture colour " + hex(i) + " has no palette entry");
        if (i == p.message_colour) out.push_back("the picture uses the message colour " + hex(i));
    }

    // Every element of the jump table is on the picture, unless marked optional.
    for (const auto& [col, e] : s.elements)
        if (!e.optional && !used.test(size_t(col)))
            out.push_back(e.where + ": element " + e.name + " (" + hex(col) + ") is not on the picture");

    // Map walls as the physics sees them after the start-up (both levels).
    ColourSet walls = (p.walls | p.hooks) & ~p.blanked();
    // The blanked band is gone from the map, also where it lies in a trigger band.
    ColourSet reacting = (walls | p.upper_walls | p.overlay | p.upper_overlay | p.triggers | p.upper_triggers) &
                         ~p.blanked();

    // Flippers: the frames cover the lines (and the row below them where the engine draws it
    // twice), and no line point lies on a point that collides or triggers: the sweeps erase
    // what is under the lines.
    for (size_t fi = 0; fi < c.flippers.size(); ++fi) {
        // The frames are the source flipper's rectangle, made inclusive.
        const CompiledFlipper& f = c.flippers[fi];
        const Flipper& src = s.flippers[fi];
        const Rect box{src.box_x, src.box_y, src.box_x + src.box_w - 1, src.box_y + src.box_h - 1};
        for (size_t si = 0; si < f.shapes.size(); ++si) {
            if (f.shapes[si].empty()) out.push_back(src.where + ": flipper " + src.name + " has an empty line shape");
            for (uint16_t o : f.shapes[si]) {
                // The shape offset is turned into an absolute picture index and then split into
                // column and row.
                const int abs = display::flipper_line_point(f.base_x, f.base_y, o);
                const int x = abs % kW, y = abs / kW;
                // With double_lines, each point is also tested one row lower.
                for (int dy = 0; dy <= (p.double_lines ? 1 : 0); ++dy) {
                    const int yy = y + dy;
                    // The first bad point ends the whole shape through the goto, so each shape
                    // reports at most one problem.
                    if (x < box.x0 || x > box.x1 || yy < box.y0 || yy > box.y1) {
                        out.push_back(src.where + ": flipper " + src.name + " line point " + at(x, yy) +
                                      " lies outside its frames");
                        goto next_shape;
                    }
                    // The doubled row can fall below the picture, so yy < kH keeps pic inside the
                    // picture.
                    if (yy < kH && reacting.test(size_t(pic(x, yy)))) {
                        out.push_back(src.where + ": flipper " + src.name + " line point " + at(x, yy) +
                                      " lies on map colour " + hex(pic(x, yy)));
                        goto next_shape;
                    }
                }
            }
        next_shape:;
        }
    }

    // Lamps: a lamp's sprite never covers another lamp's insert, a flipper frame or the
    // plunger.
    std::vector<Rect> fixed;
    // Kept parallel to fixed, holding the name used in messages for each rectangle.
    std::vector<std::string> fixed_name;
    for (const Flipper& f : s.flippers) {
        fixed.push_back({f.box_x, f.box_y, f.box_x + f.box_w - 1, f.box_y + f.box_h - 1});
        fixed_name.push_back("flipper " + f.name);
    }
    if (c.plunger) {
        const Sprite& pl = *c.plunger;
        // The plunger's rectangle reaches down to the bottom row, whatever the sprite's height.
        fixed.push_back({pl.x, pl.y, pl.x + 4 * pl.b - 1, kH - 1});
        fixed_name.push_back("the plunger");
    }
    for (int n = 1; n <= c.lamp_count; ++n) {
        // Lamps are numbered from 1, and lamp n's first sprite is at index 2(n-1). For example,
        // lamp 3 uses index 4.
        const Rect b = box_of(c.lamp_sprites[size_t(2 * (n - 1))]);
        for (size_t k = 0; k < fixed.size(); ++k)
            if (b.overlaps(fixed[k])) out.push_back("lamp " + std::to_string(n) + " overlaps " + fixed_name[k]);
        for (int m = 1; m <= c.lamp_count; ++m) {
            if (m == n) continue;
            const std::vector<bool>& ins = c.lamp_inserts[size_t(m - 1)];
            bool hit = false;
            // Stops at the first point of lamp m's insert inside the sprite box. Box points off
            // the picture are skipped.
            for (int y = b.y0; y <= b.y1 && !hit; ++y)
                for (int x = b.x0; x <= b.x1 && !hit; ++x)
                    if (x >= 0 && x < kW && y >= 0 && y < kH && ins[size_t(y) * kW + size_t(x)]) hit = true;
            if (hit) out.push_back("lamp " + std::to_string(n) + "'s sprite covers lamp " + std::to_string(m));
        }
    }

    // The source's own checks.
    for (const Check& k : s.checks) {
        // An optional description is appended to the message in brackets.
        const std::string what = k.what.empty() ? "" : " (" + k.what + ")";
        if (k.kind == Check::Free) {
            // The ball's footprint is 14 rows, each spanning the columns given by kBallSpan,
            // placed at the check's point. Only wall colours count here, not triggers.
            for (int y = 0; y < 14; ++y)
                for (int x = kBallSpan[y][0]; x <= kBallSpan[y][1]; ++x) {
                    const int X = k.x + x, Y = k.y + y;
                    if (X < 0 || X >= kW || Y < 0 || Y >= kH) {
                        out.push_back(k.where + ": ball at " + at(k.x, k.y) + what + " lies off the map");
                        goto next_check;
                    }
                    if (walls.test(size_t(pic(X, Y)))) {
                        out.push_back(k.where + ": ball at " + at(k.x, k.y) + what + " touches wall colour " +
                                      hex(pic(X, Y)) + " at " + at(X, Y));
                        goto next_check;
                    }
                }
        } else if (k.kind == Check::Colour) {
            // Checks that a single point has exactly the expected colour.
            if (k.x < 0 || k.x >= kW || k.y < 0 || k.y >= kH) out.push_back(k.where + ": point off the map");
            else if (pic(k.x, k.y) != k.colour)
                out.push_back(k.where + ": " + at(k.x, k.y) + what + " has colour " + hex(pic(k.x, k.y)) + ", not " +
                              hex(k.colour));
        }
    // Both goto targets end the current check after its first message.
    next_check:;
    }
    return out;
}

// Copies the picture and, when lit, paints each lamp's first sprite over it. It picks the named
// palette, otherwise the default, then adjusts lamp and flipper entries before mapping each point
// to RGB.
std::vector<uint8_t> picture_rgb(const Compiled& c, bool lit, const std::string& palette_name) {
    std::vector<uint8_t> pic = c.picture;
    if (lit)
        for (size_t i = 0; i < c.lamp_sprites.size(); i += 2) {
            const Sprite& sp = c.lamp_sprites[i];
            for (int y = 0; y < sp.h; ++y)
                for (int x = 0; x < 4 * sp.b; ++x) {
                    const int X = sp.x + x, Y = sp.y + y;
                    if (X < kW && Y < kH) pic[size_t(Y) * kW + size_t(X)] = sp.at(x, y);
                }
        }
    std::vector<uint8_t> palette = c.palette;
    // The last palette with a matching name wins. An empty or unknown name leaves the default.
    for (const auto& [name, colours] : c.palettes)
        if (name == palette_name) palette = colours;
    // Palette lamps lit show the brightest colour of their pulse.
    if (lit)
        for (size_t k = 0; k < c.palette_lamps.size(); ++k)
            for (size_t i = 0; i < 3; ++i)
                palette[(size_t(c.palette_lamp_colour) + k) * 3 + i] =
                    uint8_t(((49 >> (c.palette_lamps[k][i] & 7)) & 63) * 255 / 63);
    // Palette-drawn flippers show their rest positions in the flipper colour.
    if (c.palette_flipper_entry >= 0) {
        // Entry 3 of the frame colour table supplies the offsets. Each left and right flipper
        // entry at base + offset takes the colour of palette_flipper_entry from the unmodified
        // palette.
        const tables::shared::FrameColours& rest = tables::shared::kFrameColours[3];
        for (int first : {tables::shared::kLeftFlipperColour, tables::shared::kRightFlipperColour})
            for (uint8_t i = 0; i < rest.count; ++i)
                for (size_t k = 0; k < 3; ++k)
                    palette[size_t(first + rest.offset[i]) * 3 + k] = c.palette[size_t(c.palette_flipper_entry) * 3 + k];
    }
    // Assumes the picture holds kW * kH points.
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (size_t i = 0; i < pic.size(); ++i)
        for (size_t k = 0; k < 3; ++k) rgb[i * 3 + k] = palette[size_t(pic[i]) * 3 + k];
    return rgb;
}

// Draws each point as a grey taken from its palette colour, tinted by the first role that matches.
// The roles are tried in the order blanked, hooks, walls, elements, upper walls, overlays,
// triggers.
std::vector<uint8_t> roles_rgb(const Source& s, const Compiled& c) {
    const Profile& p = *s.profile;
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (size_t i = 0; i < c.picture.size(); ++i) {
        const int v = c.picture[i];
        const uint8_t* pal = &c.palette[size_t(v) * 3];
        // The grey is (3R + 6G + B) / 10 / 3 + 20. For example, white gives 2550/10 = 255, then /3
        // = 85, then + 20 = 105, which keeps the picture dim beside the role colours.
        const int grey = (pal[0] * 3 + pal[1] * 6 + pal[2]) / 10 / 3 + 20;
        int r = grey, g = grey, b = grey;
        if (p.blanked().test(size_t(v))) {
            r = grey + 30, g = grey, b = grey + 40;
        } else if (p.hooks.test(size_t(v))) {
            r = 255, g = 150, b = 0;
        } else if (p.walls.test(size_t(v))) {
            r = 200, g = 40, b = 40;
        } else if (s.elements.count(v)) {
            // element colours in distinct greens and yellows
            r = 40 + (v * 37) % 160, g = 230, b = (v * 91) % 120;
        } else if (p.upper_walls.test(size_t(v))) {
            r = 60, g = 100, b = 255;
        } else if (p.overlay.test(size_t(v)) || p.upper_overlay.test(size_t(v))) {
            r = 40, g = 170, b = 200;
        } else if (p.triggers.test(size_t(v)) || p.upper_triggers.test(size_t(v))) {
            r = 120, g = 160, b = 60;
        }
        // Each channel is clamped to 255 before narrowing to uint8_t.
        rgb[i * 3] = uint8_t(std::min(r, 255));
        rgb[i * 3 + 1] = uint8_t(std::min(g, 255));
        rgb[i * 3 + 2] = uint8_t(std::min(b, 255));
    }
    return rgb;
}

}  // namespace tablec
