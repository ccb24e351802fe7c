/*
 * Writes sprites into planar video memory, where each byte address holds four neighbouring points,
 * one per plane, and map_mask picks the planes a write reaches. row_offset turns a row into a byte
 * offset, planar sprites are copied plane row by plane row, masked pictures point by point with
 * colour 0 skipped, and the plunger into both pages at once. save_background and
 * restore_backgrounds share one stack per page, chosen by draw_page, so the page selected when
 * saving must be selected again when restoring. Most drawing routines end with map_mask(g, 0xFF),
 * leaving every plane enabled.
 */
#include "display/sprites.h"

#include <algorithm>

#include "display/table_data.h"
#include "display/video.h"
#include "engine/game.h"

namespace display {

using engine::Game;
using plat::FarPtr;

namespace {

constexpr uint16_t kStripRowsMax = 4;         // sprites at rows 0-4 go into the status strip
constexpr uint16_t kClipRowSecond = 378;      // draw_masked_sprite's bottom clip
constexpr uint16_t kClipRowFirst = 383;
// Compared with page A's base plus the row offset; rows past these are not drawn.
constexpr uint16_t kPlungerLastSecond = 0x8480;  // last page-A row offset of the plunger
constexpr uint16_t kPlungerLastFirst = 0x82F0;
constexpr uint16_t kBallWidth = 15, kBallHeight = 14;

uint16_t row_offset(const Game& g, uint16_t row) {
    const auto& rows = g.VideoData.RowOffsets;
    // Rows past the table fall back to rows of kRowBytes.
    return row < rows.size() ? rows[row] : uint16_t(row * kRowBytes);
}

void put(Game& g, uint16_t offset, uint8_t v) { g.m.wr8(FarPtr(kVideoSegment, offset), v); }
uint8_t get(Game& g, uint16_t offset) { return g.m.rd8(FarPtr(kVideoSegment, offset)); }

// Copies `rows` rows of a planar sprite to `dest` (rows 80 bytes apart), `bytes` of each
// plane row (at most the sprite's own b).
void copy_planar(Game& g, const PlanarSprite& s, uint16_t dest, uint16_t bytes, uint16_t rows) {
    const size_t stride = s.bytes_per_row;
    for (uint16_t r = 0; r < rows; ++r) {
        for (uint8_t plane = 0; plane < 4; ++plane) {
            // Each plane row of the sprite reaches only its own plane; row r, plane p starts at
            // (4r + p) × b.
            map_mask(g, uint8_t(1u << plane));
            const uint8_t* src = &s.data[(size_t(r) * 4 + plane) * stride];
            for (uint16_t i = 0; i < bytes; ++i) put(g, uint16_t(dest + i), src[i]);
        }
        dest = uint16_t(dest + kRowBytes);
    }
    map_mask(g, 0xFF);
}

// Writes the points of a point-by-point picture from `dest`, starting in `plane`; colour 0
// is skipped when `transparent`.
void draw_points(Game& g, const uint8_t* points, uint16_t stride, uint16_t width, uint16_t rows,
                 uint16_t dest, uint8_t start_plane, bool transparent) {
    // Point c lands in plane (start_plane + c) mod 4 and moves one byte on after plane 3: from x =
    // 6 (byte 1, plane 2) two points fill planes 2 and 3 of byte 1, the third plane 0 of byte 2.
    // The plane mask stays set; callers reset it.
    for (uint16_t r = 0; r < rows; ++r) {
        uint16_t at = dest;
        uint8_t plane = start_plane;
        for (uint16_t c = 0; c < width; ++c) {
            const uint8_t colour = points[size_t(r) * stride + c];
            if (colour != 0 || !transparent) {
                map_mask(g, uint8_t(1u << plane));
                put(g, at, colour);
            }
            if (++plane == 4) {
                plane = 0;
                ++at;
            }
        }
        dest = uint16_t(dest + kRowBytes);
    }
}

BackgroundStack& stack_of_draw_page(Game& g) {
    const uint16_t page_b = layout(g.table.series).page_b;
    // Pages below page_b use stack 0, the rest stack 1, so each page restores only its own boxes.
    return g.VideoData.background[g.VideoData.draw_page < page_b ? 0 : 1];
}

// Words are stored low byte first.
uint16_t rd_word(const BackgroundStack& s, size_t at) { return uint16_t(s.data[at] | s.data[at + 1] << 8); }
void wr_word(BackgroundStack& s, size_t at, uint16_t v) {
    s.data[at] = uint8_t(v);
    s.data[at + 1] = uint8_t(v >> 8);
}

}  // namespace

TableSprites sprites_of(const TableData& d) {
    // A record without data keeps an empty vector, so complete() fails for it unless its size
    // words are 0.
    auto planar = [](const SpriteData& s) {
        PlanarSprite p{s.x, s.y, s.bytes_per_row, s.rows, {}};
        if (s.data) p.data.assign(s.data, s.data + s.size());
        return p;
    };
    TableSprites t;
    for (const SpriteData& s : d.lamp_sprites) t.lamps.push_back(planar(s));
    t.plunger = planar(d.plunger);
    for (const SpriteData& s : d.digit_sprites) t.digits.push_back(planar(s));
    for (const SpriteData& s : d.extra_sprites) t.extra.push_back(planar(s));
    // Ball and pause picture are copied only when they have data, otherwise they stay empty.
    if (d.ball.data) {
        t.ball = {d.ball.width, d.ball.height, {}};
        t.ball.points.assign(d.ball.data, d.ball.data + size_t(d.ball.width) * d.ball.height);
    }
    for (const PaletteLampData& r : d.palette_lamps)
        t.palette_lamps.push_back({r.red_shift, r.green_shift, r.blue_shift, r.blink});
    const PointPictureData& pp = d.pause_picture;
    if (pp.data && pp.width) {
        t.pause_picture = {pp.x, pp.y, {pp.width, pp.height, {}}};
        t.pause_picture.picture.points.assign(pp.data, pp.data + size_t(pp.width) * pp.height);
    }
    return t;
}

MaskedSprite default_ball_sprite() {
    MaskedSprite s;
    s.width = kBallWidth;
    s.height = kBallHeight;
    s.points.assign(size_t(kBallWidth) * kBallHeight, 0);
    // A disc of radius 7 around (7, 6.5), lighter towards the upper left (grey ramp 38h-3Fh).
    for (int y = 0; y < kBallHeight; ++y)
        for (int x = 0; x < kBallWidth; ++x) {
            // Doubled coordinates keep the half-point centre (7, 6.5) in integers; 14 × 14 is the
            // doubled radius 7 squared.
            const int dx = 2 * x - 14, dy = 2 * y - 13;
            if (dx * dx + dy * dy > 14 * 14) continue;
            // Brightness falls with squared distance from (4.5, 4): (11, 10) gives 169 + 144 =
            // 313, 313 / 60 = 5, shade 10, colour 3Ah. Nothing is darker than 38h, so no disc
            // point takes the transparent 0.
            const int lx = 2 * x - 9, ly = 2 * y - 8;
            const int shade = 15 - std::min(7, (lx * lx + ly * ly) / 60);
            s.points[size_t(y) * kBallWidth + size_t(x)] = uint8_t(0x30 + shade);
        }
    return s;
}

void blit_sprite(Game& g, const PlanarSprite& s) {
    if (!s.complete()) return;
    const engine::TableDef& t = g.table;
    // Tables with size limits skip sprites above them entirely; tables with clamp limits then trim
    // the rest.
    if ((t.blit_skip_bytes && s.bytes_per_row > t.blit_skip_bytes) || (t.blit_skip_rows && s.rows > t.blit_skip_rows))
        return;
    uint16_t bytes = s.bytes_per_row, rows = s.rows;
    if (t.blit_clamp_bytes) bytes = std::min(bytes, t.blit_clamp_bytes);
    if (t.blit_clamp_rows) rows = std::min(rows, t.blit_clamp_rows);
    // With blit_strip_rows, sprites whose top row is 0-4 go to base 0 instead of draw_page.
    const uint16_t base = t.blit_strip_rows && s.y <= kStripRowsMax ? 0 : g.VideoData.draw_page;
    // x / 4 drops x's low two bits, so the sprite starts on a 4-point boundary.
    copy_planar(g, s, uint16_t(base + row_offset(g, s.y) + s.x / 4), bytes, rows);
}

void blit_sprite_both_pages(Game& g, const PlanarSprite& s) {
    if (!s.complete()) return;
    const Layout& l = layout(g.table.series);
    // No table limits here: every byte goes to both pages.
    for (uint16_t base : {l.page_a, l.page_b})
        copy_planar(g, s, uint16_t(base + row_offset(g, s.y) + s.x / 4), s.bytes_per_row, s.rows);
}

void draw_masked_sprite(Game& g, const MaskedSprite& s, uint16_t x, uint16_t y) {
    uint16_t width = s.width, height = s.height;
    // A fixed box asks for 15 × 14, but width and height are then cut to the picture's size; the
    // stride stays the picture width so rows stay aligned.
    if (g.table.masked_fixed_box) {
        width = kBallWidth;
        height = kBallHeight;
    }
    // The points the picture holds (a fixed box larger than the picture draws what there is).
    const uint16_t stride = s.width;
    width = std::min(width, s.width);
    if (!s.complete() || width == 0) return;
    height = std::min<uint16_t>(height, s.height);
    // Past the clip row, height shrinks by how far y lies beyond it: second series, y = 380 draws
    // 12 of 14 rows, y 392 or more nothing.
    const uint16_t clip = g.first_series() ? kClipRowFirst : kClipRowSecond;
    if (y >= clip) {
        if (y - clip >= height) return;
        height = uint16_t(height - (y - clip));
    }
    const uint16_t dest = uint16_t(g.VideoData.draw_page + row_offset(g, y) + x / 4);
    draw_points(g, s.points.data(), stride, width, height, dest, uint8_t(x % 4), true);
    map_mask(g, 0xFF);
}

void save_background(Game& g, uint16_t x, uint16_t y, uint8_t w, uint8_t h) {
    BackgroundStack& st = stack_of_draw_page(g);
    // b counts the bytes the points x..x+w-1 touch: x = 6, w = 15 gives 24 / 4 - 6 / 4 = 5.
    const uint16_t b = uint16_t(((x + w + 3) >> 2) - (x >> 2));
    // table[count] is where the next block starts: entry 0 for the first box, then each block's
    // end.
    const size_t start = st.table[st.count];
    const size_t size = 6 + size_t(h) * 4 * b;
    // A full stack keeps what it has: the box is not saved.
    if (st.count + 1u >= BackgroundStack::kEntries || start + size > BackgroundStack::kBytes) return;
    const uint16_t offset = uint16_t(row_offset(g, y) + (x >> 2));
    wr_word(st, start, offset);
    wr_word(st, start + 2, b);
    wr_word(st, start + 4, h);
    size_t at = start + 6;
    // The offset saved is page-relative, so the restore can add draw_page again.
    uint16_t src = uint16_t(g.VideoData.draw_page + offset);
    for (uint8_t r = 0; r < h; ++r) {
        for (uint8_t plane = 0; plane < 4; ++plane) {
            read_map(g, plane);
            for (uint16_t i = 0; i < b; ++i) st.data[at++] = get(g, uint16_t(src + i));
        }
        src = uint16_t(src + kRowBytes);
    }
    // count and the end entry change only after the data is in place.
    ++st.count;
    st.table[st.count] = uint16_t(at);
}

void restore_backgrounds(Game& g) {
    BackgroundStack& st = stack_of_draw_page(g);
    // Last saved first, so where boxes overlap the content from before the first save is written
    // last and stays on screen.
    while (st.count > 0) {
        size_t at = st.table[st.count - 1u];
        --st.count;
        const uint16_t offset = rd_word(st, at), b = rd_word(st, at + 2), h = rd_word(st, at + 4);
        at += 6;
        uint16_t dest = uint16_t(g.VideoData.draw_page + offset);
        for (uint16_t r = 0; r < h; ++r) {
            for (uint8_t plane = 0; plane < 4; ++plane) {
                map_mask(g, uint8_t(1u << plane));
                for (uint16_t i = 0; i < b; ++i) put(g, uint16_t(dest + i), st.data[at++]);
            }
            dest = uint16_t(dest + kRowBytes);
        }
    }
    map_mask(g, 0xFF);
}

void draw_plunger(Game& g, uint16_t row) {
    const engine::TableDef& t = g.table;
    PlanarSprite& s = g.VideoData.sprites.plunger;
    // Rows past 399 on tables with plunger_row_test, and oversized sprites on tables with limits,
    // draw nothing.
    if (t.plunger_row_test && row > 399) return;
    if (!s.complete() || s.rows == 0) return;
    if ((t.plunger_max_bytes && s.bytes_per_row > t.plunger_max_bytes) ||
        (t.plunger_max_rows && s.rows > t.plunger_max_rows))
        return;
    // The shared plunger record keeps the row just drawn.
    s.y = row;
    const Layout& l = layout(t.series);
    const uint16_t last = g.first_series() ? kPlungerLastFirst : kPlungerLastSecond;
    // Rows are drawn while their page-A offset stays within the page's last row.
    for (uint16_t r = 0; r < s.rows; ++r) {
        // Computed in 32 bits so a row past the page end compares larger instead of wrapping;
        // drawing stops at the first such row.
        const uint32_t line = uint32_t(l.page_a) + row_offset(g, uint16_t(row + r));
        if (line > last) break;
        const uint16_t dest = uint16_t(line + s.x / 4);
        for (uint8_t plane = 0; plane < 4; ++plane) {
            map_mask(g, uint8_t(1u << plane));
            const uint8_t* src = &s.data[(size_t(r) * 4 + plane) * s.bytes_per_row];
            for (uint16_t i = 0; i < s.bytes_per_row; ++i) {
                put(g, uint16_t(dest + i), src[i]);
                // The same byte also goes page_size bytes further on.
                put(g, uint16_t(dest + l.page_size + i), src[i]);
            }
        }
    }
    map_mask(g, 0xFF);
}

void draw_pause_picture(Game& g) {
    const PausePicture& p = g.VideoData.sprites.pause_picture;
    const MaskedSprite& s = p.picture;
    if (!s.complete() || s.width == 0) return;
    // No draw_page base, and colour 0 is written too, so the picture covers everything under it.
    draw_points(g, s.points.data(), s.width, s.width, s.height, uint16_t(row_offset(g, p.y) + p.x / 4),
                uint8_t(p.x % 4), false);
    map_mask(g, 0xFF);
}

}  // namespace display
