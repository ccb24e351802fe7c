// The 320x240 four-plane video mode: two scrolled pages of the playfield picture over a
// strip at the start of video memory, the split line, the palette and its fades.
#pragma once

#include <cstdint>
#include <span>

#include "engine/table_def.h"

namespace engine {
struct Game;
}

namespace display {

// VGA ports.
namespace port {
constexpr uint16_t kAttr = 0x3C0;
constexpr uint16_t kMisc = 0x3C2;
constexpr uint16_t kSeqIndex = 0x3C4;
constexpr uint16_t kSeqData = 0x3C5;
constexpr uint16_t kDacWrite = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint16_t kGcIndex = 0x3CE;
constexpr uint16_t kGcData = 0x3CF;
constexpr uint8_t kRetrace = 0x08;         // input status: vertical retrace
constexpr uint8_t kDisplayDisabled = 0x01;  // input status: not in the active display
}  // namespace port

constexpr uint16_t kVideoSegment = 0xA000;
constexpr uint16_t kRowBytes = 80;  // one plane row: every fourth point of 320

// The planes that writes to video memory reach (the sequencer's map mask).
void map_mask(engine::Game& g, uint8_t mask);
// The plane that reads from video memory return (the graphics controller's read map).
void read_map(engine::Game& g, uint8_t plane);

// The video memory layout of a series.
struct Layout {
    uint16_t strip_rows;   // rows of the strip at offset 0
    uint16_t page_a;       // base offsets of the two pages
    uint16_t page_b;
    uint16_t page_size;
    uint16_t min_split;    // lowest split line (scan lines)
    uint16_t page_rows;    // playfield rows copied into a page
    uint16_t intro_frames;  // rows the intro scrolls
};
const Layout& layout(engine::Series s);

// Sets the mode, builds RowOffsets and BitReverse, blacks out the palette, programs the
// split line at the series' minimum and clears video memory.
void init_video(engine::Game& g);
// Reloads CrtcTable and sets the split line (raised to the series' minimum).
void set_split_line(engine::Game& g, uint16_t line);
// 0: draw into page A, show page B; any other value: the reverse. Shows it at once.
void select_page(engine::Game& g, uint16_t selector);
// Stores scroll_offset, swaps the pages and programs the display start; returns draw_page.
uint16_t flip_and_scroll(engine::Game& g, uint16_t offset);
// Copies the playfield picture whose upper half is at `segment` into draw_page.
void copy_picture_to_page(engine::Game& g, uint16_t segment);
// Fills the strip (the first series' first row in its own colour).
void fill_dmd_area(engine::Game& g, uint8_t first_row_colour, uint8_t strip_colour);
// Segment of the upper half of the playfield picture (the lower follows 0FA0h later).
uint16_t get_picture_segment(engine::Game& g);
void set_palette_entry(engine::Game& g, uint8_t index, uint8_t r, uint8_t gr, uint8_t b);
// Writes colours from `first` on (as many as `rgb8` holds, 8-bit components, at most up to
// colour 255) into current_palette and the DAC, each component shifted right by 2.
void write_palette(engine::Game& g, std::span<const uint8_t> rgb8, uint8_t first = 0);
// Second series: one step of the intro fade; first series: the whole fade from black.
void fade_in_palette(engine::Game& g);
// Fades the colours below fade_limit (all when 0) to near black over 18 frames.
void fade_out(engine::Game& g);
// While raster_marker_on: sets the border colour.
void set_raster_marker(engine::Game& g, uint8_t colour);

}  // namespace display
