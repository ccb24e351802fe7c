// Sprites drawn over the two video pages: plane-by-plane sprites (lamps, plunger, flipper
// frames), the ball drawn point by point with a transparent colour, the background saved
// under the ball and restored a frame later, the plunger and the first series' pause
// picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
struct Game;
}

namespace display {

// A sprite stored plane by plane: for each row, the b bytes of plane 0, then planes 1, 2
// and 3. Drawn at byte x / 4, so it starts on a multiple of 4 points; every byte is written,
// colour 0 included.
struct PlanarSprite {
    uint16_t x = 0;
    uint16_t y = 0;              // playfield row of the top edge
    uint16_t bytes_per_row = 0;  // b, per plane
    uint16_t rows = 0;           // h
    std::vector<uint8_t> data;   // h × 4 × b bytes

    // The data holds every byte the size words promise.
    bool complete() const { return data.size() >= size_t(rows) * 4u * bytes_per_row; }
};

// A sprite drawn point by point, one colour byte per point, row by row; colour 0 is
// transparent (the ball).
struct MaskedSprite {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> points;  // width × height

    bool complete() const { return points.size() >= size_t(width) * height; }
};

// The first series' pause picture: drawn into the status strip, every point written.
struct PausePicture {
    uint16_t x = 0;
    uint16_t y = 0;
    MaskedSprite picture;
};

// How a palette lamp (MURREL and HESKETT, lamps after the 50th) turns its phase into a
// colour.
struct PaletteLampRecord {
    uint8_t red_shift = 0;
    uint8_t green_shift = 0;
    uint8_t blue_shift = 0;
    uint8_t blink = 0;  // 1: dark through the first half of the pulse
};

// The drawing data a table supplies (its TableDef's `sprites`).
struct TableSprites {
    // LampSpriteTable: lamp n lit at entry 2(n - 1), unlit at entry 2(n - 1) + 1. A lamp
    // without entries changes its state but draws nothing.
    std::vector<PlanarSprite> lamps;
    PlanarSprite plunger;  // no rows: the table has no plunger sprite
    MaskedSprite ball;     // the ball, 15 × 14; empty: the engine's own
    PausePicture pause_picture;
    std::vector<PaletteLampRecord> palette_lamps;  // lamp 51 at record 0
    // First series: ScoreDigitSprites, the digits 0-9 and a blank (x and y are written by
    // each draw); fewer than 11: the status line uses stand-in digits.
    std::vector<PlanarSprite> digits;
    // The table's own sprite table, drawn by its rules (TEMLOW: the speedometer's digits 0-9
    // and a blank; x and y are written by each draw).
    std::vector<PlanarSprite> extra;
};

struct TableData;
// The sprites of a table's compiled drawing data.
TableSprites sprites_of(const TableData& d);

// The ball picture used when a table supplies none: a shaded disc in grey-ramp colours.
MaskedSprite default_ball_sprite();

// The saved boxes of one page: a count, the table of block ends (entry 0 the start of the
// data, entry i the end of block i) and the data. Each block: the box's offset within the
// page (word), b (word), h (word), then for each row b bytes of planes 0-3.
struct BackgroundStack {
    static constexpr uint16_t kEntries = 20;  // so at most 19 boxes
    static constexpr uint16_t kBytes = 2000;
    uint16_t count = 0;
    std::array<uint16_t, kEntries> table{};
    std::array<uint8_t, kBytes> data{};
};

// The lamp sprites drawn by the last animate_lamps call, to be drawn again into the other
// page, and the slot that records the next one.
struct LampRedrawSlots {
    std::array<const PlanarSprite*, 3> slot{};
    uint8_t next = 0;
};

// Copies a sprite into draw_page (with the table's differences: the status-strip rows and
// the size limits).
void blit_sprite(engine::Game& g, const PlanarSprite& s);
// Copies a sprite into both pages at their fixed bases.
void blit_sprite_both_pages(engine::Game& g, const PlanarSprite& s);
// Draws a masked sprite point by point into draw_page, clipped at the bottom of the page.
void draw_masked_sprite(engine::Game& g, const MaskedSprite& s, uint16_t x, uint16_t y);
// Pushes the draw_page content under the box (points x..x+w-1, rows y..y+h-1) onto that
// page's stack. A box that does not fit the stack any more is not saved.
void save_background(engine::Game& g, uint16_t x, uint16_t y, uint8_t w, uint8_t h);
// Writes back every box saved for draw_page, the last saved first, and empties its stack.
void restore_backgrounds(engine::Game& g);
// Draws the plunger sprite with its top at `row` into both pages.
void draw_plunger(engine::Game& g, uint16_t row);
// Draws the first series' pause picture into the status strip.
void draw_pause_picture(engine::Game& g);

}  // namespace display
