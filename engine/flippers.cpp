/*
 * Keeps each flipper's collision lines and its picture in step. move_flippers moves each side's
 * angle by its key and redraws that side's lines in the playfield map at map_segment.
 * draw_flippers blits the matching picture into draw_page through the VGA map mask. Angles run
 * from 9 at rest down to 0 fully up, and flipper_drawn_angle remembers which angle's lines are in
 * the map so the next redraw erases exactly those. The table's FlipperForm chooses each line's
 * side, the colours, frame limits and the twin frames drawn alongside.
 */
#include "engine/flippers.h"

#include <algorithm>
#include <tuple>

#include "display/table_art.h"
#include "display/video.h"
#include "engine/game.h"

namespace engine {

namespace {

constexpr uint16_t kFlipperSound = 4;
constexpr int32_t kMapPoints = int32_t(display::kPictureBytes);

FlipperData flipper_data(const Game& g) { return g.table.flipper_data ? g.table.flipper_data() : FlipperData{}; }

void plot(Game& g, int32_t at, uint8_t colour) {
    if (at < 0 || at >= kMapPoints) return;  // a point outside the map is not written
    // The map is addressed by linear point: point 1000 is segment map_segment + 62, offset 8.
    g.m.wr8(plat::FarPtr(uint16_t(g.map_segment + at / 16), uint16_t(at % 16)), colour);
}

// Writes `colour` at every point of a line's shape, and one row below it when the table
// draws its lines twice.
void plot_shape(Game& g, const display::FlipperLinesData& line, size_t angle, uint8_t colour) {
    const bool twice = g.table.flippers.line_twice;
    for (uint16_t word : line.shape[angle]) {
        const int32_t at = line.point_of(word);
        plot(g, at, colour);
        // Adding kPictureWidth points gives the same column one row down.
        if (twice) plot(g, at + display::kPictureWidth, colour);
    }
}

// Erases the lines of a side at the angle last drawn and draws them at the current angle.
void redraw_lines(Game& g, int side) {
    const FlipperForm& form = g.table.flippers;
    const FlipperData data = flipper_data(g);
    // Angles past the last shape are drawn with the last one.
    const size_t last = std::tuple_size_v<decltype(display::FlipperLinesData::shape)> - 1;
    const size_t was = std::min<size_t>(g.flipper_drawn_angle[side], last);
    const size_t now = std::min<size_t>(g.flipper_angle[side], last);
    for (size_t i = 0; i < data.lines.size() && i < kMaxFlipperLines; ++i) {
        if (form.line_side[i] != side) continue;
        // Old lines are erased before the new ones are drawn, so points both share end up in the
        // line colour.
        plot_shape(g, data.lines[i], was, form.erase_colour);
        plot_shape(g, data.lines[i], now, g.table.physics.flipper_line);
    }
    g.flipper_drawn_angle[side] = g.flipper_angle[side];
}

// One planar sprite into draw_page: each row plane by plane through the map mask.
void blit_frame(Game& g, const display::SpriteData& f) {
    const FlipperForm& form = g.table.flippers;
    // A frame larger than the table allows, empty, without data or below the row table is not
    // drawn.
    if (form.max_frame_bytes && f.bytes_per_row > form.max_frame_bytes) return;
    if (form.max_frame_rows && f.rows > form.max_frame_rows) return;
    if (f.empty() || !f.data || f.y >= g.VideoData.RowOffsets.size()) return;
    // In planar mode four pixels share one byte address, hence x / 4.
    uint16_t dest = uint16_t(g.VideoData.draw_page + g.VideoData.RowOffsets[f.y] + f.x / 4);
    const uint8_t* src = f.data;
    for (uint16_t row = 0; row < f.rows; ++row) {
        for (uint8_t plane = 0; plane < 4; ++plane) {
            // Sequencer register 2 is the map mask, and its data selects the single plane the next
            // bytes go to. The source holds each row as four planes of bytes_per_row bytes.
            g.m.out8(display::port::kSeqIndex, 0x02);
            g.m.out8(display::port::kSeqData, uint8_t(1 << plane));
            for (uint16_t i = 0; i < f.bytes_per_row; ++i)
                g.m.wr8(plat::FarPtr(display::kVideoSegment, uint16_t(dest + i)), *src++);
        }
        dest = uint16_t(dest + display::kRowBytes);
    }
    // All planes are enabled again for the writes that follow.
    g.m.out8(display::port::kSeqIndex, 0x02);
    g.m.out8(display::port::kSeqData, 0xFF);
}

void blit_numbered(Game& g, uint16_t frame) {
    const FlipperData data = flipper_data(g);
    if (frame < data.frames.size()) blit_frame(g, data.frames[frame]);
}

}  // namespace

void move_flippers(Game& g) {
    const uint8_t keys[2] = {g.KeyState.left_flipper, g.KeyState.right_flipper};
    for (int side = 0; side < 2; ++side) {
        uint16_t& angle = g.flipper_angle[side];
        uint8_t& rising = g.flipper_rising[side];
        // A tilt forces both flippers to rest, and their lines are redrawn there every frame.
        if (g.tilted) {
            angle = 9;
            rising = 0;
        } else if (keys[side]) {
            // A held flipper at 0 stays up, and its lines are not redrawn.
            if (angle == 0) {
                rising = 0;
                continue;
            }
            if (angle == 9) {
                // Leaving rest requests sound 4, ORed with 1000h for the left flipper and F000h
                // for the right.
                g.sound_request = uint16_t((side == 0 ? 0x1000 : 0xF000) | kFlipperSound);
                g.sound_gap = 0;
            }
            rising = 1;
            --angle;
        } else {
            rising = 0;
            // A released flipper already at rest is not redrawn.
            if (angle == 9) continue;
            ++angle;
        }
        redraw_lines(g, side);
    }
    if (g.tilted) {
        g.flipper_angle[0] = g.flipper_angle[1] = 9;
        g.flipper_rising[0] = g.flipper_rising[1] = 0;
    }
}

void draw_flippers(Game& g, uint16_t frame) {
    if (g.rules->draw_flippers_palette(g, frame)) return;
    // Frames 4 and above count as the right side's.
    const int side = frame >= 4 ? 1 : 0;
    // A changed frame is drawn now and once more on the next call, filling both pages; after that
    // the same frame is skipped.
    if (frame != g.flipper_last_frame[side]) {
        g.flipper_last_frame[side] = frame;
        blit_flipper_frame(g, frame);
        g.flipper_once_more[side] = 0;
    } else if (!g.flipper_once_more[side]) {
        blit_flipper_frame(g, frame);
        g.flipper_once_more[side] = 1;
    }
}

void blit_flipper_frame(Game& g, uint16_t frame) {
    const FlipperForm& form = g.table.flippers;
    // Twin frames sit a fixed distance on: with left_twin 8, left frame 2 also draws frame 10.
    frame = std::min(frame, form.last_frame);
    blit_numbered(g, frame);
    if (frame <= 3 && form.left_twin) blit_numbered(g, uint16_t(frame + form.left_twin));
    if (frame >= 4 && frame <= 7 && form.right_twin) blit_numbered(g, uint16_t(frame + form.right_twin));
}

}  // namespace engine
