/*
 * Drives the VGA registers for the unchained 256-colour mode. init_video sets mode 13h, turns
 * chain-4 off and loads CrtcTable; after that every drawing call writes through the map mask into
 * planes at segment A000h. The series' Layout puts a strip at offset 0 and two pages after it.
 * select_page and flip_and_scroll choose which page is drawn into and which is shown, and
 * copy_picture_to_page fills the draw page from the map segment. current_palette mirrors the DAC
 * in 6-bit components and is what every fade starts from.
 */
#include "display/video.h"

#include <algorithm>

#include "engine/end_of_ball.h"
#include "engine/game.h"
#include "engine/timing.h"

namespace display {

using engine::Game;
using plat::FarPtr;

namespace {

// Second series: with a 30-row strip, page A starts at 30 × 80 = 0960h and page B at 0960h + 7B70h
// = 84D0h; 7B70h / 80 = 395 rows, the page_rows value. Page B ends at 10040h, past 16 bits.
constexpr Layout kSecondSeries = {30, 0x0960, 0x84D0, 0x7B70, 421, 395, 182};
// First series: 20 × 80 = 0640h and 0640h + 7D00h = 8340h; 7D00h / 80 = 400 rows, the whole
// picture. Page B likewise ends past FFFFh.
constexpr Layout kFirstSeries = {20, 0x0640, 0x8340, 0x7D00, 441, 400, 177};

const Layout& layout_of(const Game& g) { return layout(g.table.series); }

void seq(Game& g, uint8_t index, uint8_t value) {
    g.m.out8(port::kSeqIndex, index);
    g.m.out8(port::kSeqData, value);
}

uint8_t crtc_read(Game& g, uint8_t index) {
    g.m.out8(port::kCrtcIndex, index);
    return g.m.in8(port::kCrtcData);
}

void crtc(Game& g, uint8_t index, uint8_t value) {
    g.m.out8(port::kCrtcIndex, index);
    g.m.out8(port::kCrtcData, value);
}

// Clears the write protection of CRT indexes 0-7, then writes the CrtcTable pairs.
void load_crtc_table(Game& g) {
    // Bit 7 of register 11h is the protect bit, and the pairs for registers 0-7 only take effect
    // once it is cleared. Each pair goes out as one 16-bit write, with the index in the low byte
    // and the value in the high byte.
    crtc(g, 0x11, uint8_t(crtc_read(g, 0x11) & 0x7F));
    for (uint16_t pair : g.VideoData.CrtcTable) g.m.out16(port::kCrtcIndex, pair);
}

// Line compare with its bits 8 and 9 in the overflow and maximum scan line registers.
void program_line_compare(Game& g, uint16_t line) {
    crtc(g, 0x18, uint8_t(line));
    crtc(g, 0x07, uint8_t((crtc_read(g, 0x07) & ~0x10) | ((line >> 4) & 0x10)));
    crtc(g, 0x09, uint8_t((crtc_read(g, 0x09) & ~0x40) | ((line >> 3) & 0x40)));
}

// Display start, with interrupts off so that no handler falls between the two bytes.
void program_start(Game& g, uint16_t start) {
    const bool was_enabled = g.m.interrupts_enabled();
    g.m.cli();
    crtc(g, 0x0C, uint8_t(start >> 8));
    crtc(g, 0x0D, uint8_t(start));
    if (was_enabled) g.m.sti();
}

void write_dac(Game& g, int colours) {
    g.m.out8(port::kDacWrite, 0);
    for (int i = 0; i < colours * 3; ++i) g.m.out8(port::kDacData, g.current_palette[size_t(i)]);
}

// One pass of the fade in: every component below its target grows by
// ((target - value) >> shift) + 1.
void fade_in_step(Game& g, int shift) {
    for (size_t i = 0; i < g.current_palette.size(); ++i) {
        const uint8_t target = uint8_t(g.table_palette[i] >> 2);
        uint8_t& v = g.current_palette[i];
        // The value never passes the target, since (d >> shift) + 1 ≤ d for any gap d ≥ 1. Example
        // with shift 4 and target 252 >> 2 = 63: 0 becomes 4, then 8, and the last steps close the
        // gap one at a time.
        if (v < target) v = uint8_t(v + ((target - v) >> shift) + 1);
    }
    write_dac(g, 256);
}

}  // namespace

void map_mask(Game& g, uint8_t mask) { seq(g, 0x02, mask); }

void read_map(Game& g, uint8_t plane) {
    g.m.out8(port::kGcIndex, 0x04);
    g.m.out8(port::kGcData, plane);
}

const Layout& layout(engine::Series s) {
    return s == engine::Series::First ? kFirstSeries : kSecondSeries;
}

void init_video(Game& g) {
    for (size_t r = 0; r < g.VideoData.RowOffsets.size(); ++r)
        g.VideoData.RowOffsets[r] = uint16_t(r * kRowBytes);
    for (int i = 0; i < 256; ++i) {
        uint8_t rev = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) rev = uint8_t(rev | (0x80 >> b));
        g.VideoData.BitReverse[size_t(i)] = rev;
    }
    for (uint32_t off = 0; off < 0x10000; ++off) g.m.wr8(FarPtr(kVideoSegment, uint16_t(off)), 0);
    g.m.bios_set_video_mode(0x13);
    g.m.out8(port::kDacWrite, 0);
    for (int i = 0; i < 768; ++i) g.m.out8(port::kDacData, 0);
    seq(g, 0x04, 0x06);  // chain-4 off, odd/even off
    seq(g, 0x00, 0x01);  // synchronous reset
    g.m.out8(port::kMisc, 0xE3);
    seq(g, 0x00, 0x03);  // end of reset
    load_crtc_table(g);
    program_line_compare(g, layout_of(g).min_split);
    map_mask(g, 0x0F);
    for (uint32_t w = 0; w < 0x8000; ++w) g.m.wr16(FarPtr(kVideoSegment, uint16_t(w * 2)), 0);
}

void set_split_line(Game& g, uint16_t line) {
    load_crtc_table(g);
    const uint16_t min = layout_of(g).min_split;
    program_line_compare(g, line < min ? min : line);
}

void select_page(Game& g, uint16_t selector) {
    const Layout& l = layout_of(g);
    g.VideoData.draw_page = selector == 0 ? l.page_a : l.page_b;
    g.VideoData.shown_page = selector == 0 ? l.page_b : l.page_a;
    // First waits for the active display, then programs the start, then waits for vertical
    // retrace, when the CRT takes the new start. The call therefore returns with the new page on
    // screen.
    g.m.spin_until([&] { return !(g.m.in8(port::kInputStatus) & port::kDisplayDisabled); });
    program_start(g, uint16_t(g.VideoData.shown_page + g.VideoData.scroll_offset));
    g.m.spin_until([&] { return (g.m.in8(port::kInputStatus) & port::kRetrace) != 0; });
}

uint16_t flip_and_scroll(Game& g, uint16_t offset) {
    engine::VideoDataBlock& v = g.VideoData;
    v.scroll_offset = offset;
    std::swap(v.draw_page, v.shown_page);
    program_start(g, uint16_t(v.draw_page + v.scroll_offset));
    return v.draw_page;
}

void copy_picture_to_page(Game& g, uint16_t segment) {
    const Layout& l = layout_of(g);
    for (uint16_t row = 0; row < l.page_rows; ++row) {
        // Each 320-byte source row is 20 paragraphs on, so row 200 is at segment + 0FA0h, where
        // the lower half follows.
        const FarPtr src(uint16_t(segment + row * 20), 0);  // 320 bytes = 20 paragraphs
        const uint16_t dst = uint16_t(g.VideoData.draw_page + row * kRowBytes);
        // The mask goes 11h, 22h, 44h, 88h and back to 11h. Point x therefore goes to plane x & 3
        // at byte x / 4 of the row, and the byte advances each time the mask returns to 11h.
        uint8_t mask = 0x11;
        uint16_t byte = 0;
        for (uint16_t x = 0; x < 320; ++x) {
            map_mask(g, mask);
            // 16-bit offsets: the end of page B wraps to the start of the plane.
            g.m.wr8(FarPtr(kVideoSegment, uint16_t(dst + byte)), g.m.rd8(src + x));
            mask = uint8_t((mask << 1) | (mask >> 7));
            if (mask == 0x11) ++byte;
        }
    }
    map_mask(g, 0xFF);
}

void fill_dmd_area(Game& g, uint8_t first_row_colour, uint8_t strip_colour) {
    auto fill = [&](uint16_t from, uint16_t count, uint8_t colour) {
        for (uint16_t i = 0; i < count; ++i) g.m.wr8(FarPtr(kVideoSegment, uint16_t(from + i)), colour);
    };
    if (!g.first_series()) {
        map_mask(g, 0x0F);
        fill(0, 30 * kRowBytes, strip_colour);
        return;
    }
    for (uint8_t plane = 1; plane <= 8; plane = uint8_t(plane << 1)) {
        map_mask(g, plane);
        fill(0, kRowBytes, first_row_colour);
    }
    for (uint8_t plane = 1; plane <= 8; plane = uint8_t(plane << 1)) {
        map_mask(g, plane);
        fill(kRowBytes, 18 * kRowBytes, strip_colour);  // rows 1-18; row 19 stays
    }
}

uint16_t get_picture_segment(Game& g) { return g.picture_segment; }

void write_palette(Game& g, std::span<const uint8_t> rgb8, uint8_t first) {
    // Example: first = 250 with a full 768-byte palette writes only colours 250-255. A trailing
    // partial triple is dropped.
    const size_t count = std::min<size_t>(rgb8.size() / 3, 256u - first);
    g.m.out8(port::kDacWrite, first);
    for (size_t i = 0; i < count * 3; ++i) {
        uint8_t& v = g.current_palette[size_t(first) * 3 + i];
        v = uint8_t(rgb8[i] >> 2);
        g.m.out8(port::kDacData, v);
    }
}

void set_palette_entry(Game& g, uint8_t index, uint8_t r, uint8_t gr, uint8_t b) {
    g.m.out8(port::kDacWrite, index);
    g.m.out8(port::kDacData, r);
    g.m.out8(port::kDacData, gr);
    g.m.out8(port::kDacData, b);
}

void fade_in_palette(Game& g) {
    if (!g.first_series()) {
        if (g.intro_frame >= 34) return;
        fade_in_step(g, 4);
        return;
    }
    g.current_palette.fill(0);
    for (int pass = 0; pass < g.table.fade_in_passes; ++pass) {
        fade_in_step(g, 3);
        engine::wait_frame(g);
    }
}

void fade_out(Game& g) {
    const int colours = g.fade_limit == 0 ? 256 : g.fade_limit;
    for (int pass = 1; pass <= 18; ++pass) {
        for (size_t i = 0; i < size_t(colours) * 3; ++i) {
            uint8_t& v = g.current_palette[i];
            // A component cannot wrap below 0, because (v >> 3) + 1 ≤ v for v ≥ 1. Example: 63
            // becomes 55, then 48; a 1 becomes 0.
            if (v) v = uint8_t(v - ((v >> 3) + 1));
        }
        write_dac(g, colours);
        engine::wait_frame(g);
        // In the first series, the game-over sequence runs in the middle of the fade, at pass 5.
        // In demo mode it runs only for a table that asks for it.
        if (pass == 5 && g.first_series() && g.game_over &&
            (!g.demo_mode || g.table.game_over_sequence_in_demo))
            engine::game_over_sequence(g);
    }
}

void set_raster_marker(Game& g, uint8_t colour) {
    if (!g.raster_marker_on) return;
    (void)g.m.in8(port::kInputStatus);  // resets the attribute flip-flop
    g.m.out8(port::kAttr, 0x31);        // overscan colour, screen kept on
    g.m.out8(port::kAttr, colour);
}

}  // namespace display
