// A table's drawing data as the program links it in: the playfield picture (which is also
// the collision and rule map), the palette, the flipper line shapes and frames, the lamp
// sprites, the plunger, the ball, the first series' digit sprites and pause picture, and
// the shared fonts.
//
// The data is made by the table data compiler (tools/tablec) from the table's text sources
// in tables/<name>/data/ and linked as the library <name>_data; the generated header
// "table_data/<name>_data.h" declares `const display::TableData& <name>_table_data()`.
// The fonts come from display/fonts/ and are linked as the library rz_fonts
// (`display::shared_fonts()`). docs/table-data.md describes the source format.
//
// Everything here is read-only, lives for the whole program and holds no pointers into
// emulated memory: a program copies what it needs (the picture into its map segment, the
// sprites into its video data) in the layouts described below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/table_art.h"

namespace display {

// A PlanarSprite: drawn at byte x / 4 of a page row, every byte written (colour 0 too).
struct SpriteData {
    uint16_t x = 0;              // left column, a multiple of 4
    uint16_t y = 0;              // top playfield row (the plunger's is its rest row)
    uint16_t bytes_per_row = 0;  // b: bytes per plane row, 4 points each
    uint16_t rows = 0;           // h
    // h rows; each row holds the b bytes of plane 0, then those of planes 1, 2 and 3.
    const uint8_t* data = nullptr;

    size_t size() const { return size_t(rows) * 4 * bytes_per_row; }
    bool empty() const { return rows == 0 || bytes_per_row == 0; }
    uint16_t width() const { return uint16_t(4 * bytes_per_row); }
    // The colour of sprite point (column px, row py), counted from the top left point.
    uint8_t point(int px, int py) const {
        return data[(size_t(py) * 4 + size_t(px & 3)) * bytes_per_row + size_t(px >> 2)];
    }
};

// A masked sprite (the ball): width × height colour bytes row by row; colour 0 is
// transparent.
struct MaskedSpriteData {
    uint16_t width = 0, height = 0;
    const uint8_t* data = nullptr;
};

// A picture drawn point by point with every colour (the first series' pause picture).
struct PointPictureData {
    uint16_t x = 0, y = 0, width = 0, height = 0;
    const uint8_t* data = nullptr;  // width × height colour bytes row by row
};

// The map is kept in two halves of 200 rows (64,000 points) each; a flipper's line shape
// lies in one of them. A shape word is an offset from the flipper's base point inside the
// half that holds the base, counted modulo 65536 as a 16-bit segment offset: the map point of
// a word (counted from the first row of the whole map) is the half's first point + (the
// base's offset in its half + word) mod 65536. A point past the map's end is not written.
constexpr int32_t kMapHalfRows = 200;
constexpr int32_t flipper_line_point(int32_t base_x, int32_t base_y, uint16_t word) {
    const int32_t half = base_y >= kMapHalfRows ? kMapHalfRows : 0;
    const int32_t anchor = (base_y - half) * int32_t(kPictureWidth) + base_x;
    return half * int32_t(kPictureWidth) + ((anchor + word) & 0xFFFF);
}

// One flipper's collision lines (FlipperLineShapes): its base point (the anchor of its shape
// words, flipper_line_point) and its shapes by flipper angle 0 (up) to 9 (rest); entry 10
// repeats entry 9.
struct FlipperLinesData {
    uint16_t base_x = 0, base_y = 0;
    std::array<std::span<const uint16_t>, 11> shape{};
    int32_t point_of(uint16_t word) const { return flipper_line_point(base_x, base_y, word); }
};

// A glyph set of the dot text: one byte per glyph row, top row first, bit 7 the leftmost
// column; the glyph of character code k is glyph k − first.
struct FontData {
    uint8_t first = 0x20;         // character code of glyph 0
    uint8_t count = 0;            // glyphs in the set
    uint8_t bytes_per_glyph = 0;  // 8 large, 5 medium and small
    uint8_t columns = 0;          // bits used per row: 7 large, 5 medium, 4 small
    uint8_t rows = 0;             // glyph rows: 7 large, 5 medium and small
    uint8_t advance = 0;          // points from one character to the next: 16, 11, 8
    const uint8_t* glyphs = nullptr;  // count × bytes_per_glyph

    // The glyph bytes of a character code. A code outside the set gives a blank glyph
    // (never a read past the set).
    const uint8_t* glyph(uint8_t code) const {
        static constexpr uint8_t kBlank[8] = {};
        const unsigned k = unsigned(code) - first;
        return (code >= first && k < count) ? glyphs + size_t(k) * bytes_per_glyph : kBlank;
    }
};

// The three glyph sets of the dot text. The narrow font is the small one drawn with its
// first three columns only.
struct FontSet {
    FontData large;   // 65 glyphs 20h-60h, 7×7 in 8 bytes
    FontData medium;  // 64 glyphs 20h-5Fh, 5×5
    FontData small;   // 64 glyphs 20h-5Fh, 4×5
};

// The shared fonts (display/fonts/), linked as the library rz_fonts.
const FontSet& shared_fonts();

// A PaletteLampRecord: how a palette lamp turns its state into a colour.
struct PaletteLampData {
    uint8_t red_shift = 0, green_shift = 0, blue_shift = 0;
    uint8_t blink = 0;
};

// A palette of a table besides table_palette (DELVANE's KERNEL PANIC and TENSE DECK
// palettes): 768 bytes, red, green, blue, 8-bit; the colours the table's sources do not set
// are those of table_palette.
struct NamedPaletteData {
    const char* name = "";
    std::span<const uint8_t> colours;
};

struct TableData {
    const char* name = "";  // lower case, as the program ("plombar")
    uint8_t series = 2;     // 1 first series, 2 second series
    std::span<const uint8_t> picture;      // 320 × 400 colour bytes, row by row
    std::span<const uint8_t> palette;      // table_palette: 768 bytes, red, green, blue, 8-bit
    // One entry per flipper in the order of FlipperFrameTable (left, right, then the upper
    // ones); each flipper has four frames there, from up (first) to rest (last).
    std::span<const FlipperLinesData> flipper_lines;
    std::span<const SpriteData> flipper_frames;  // FlipperFrameTable: 4 per flipper
    // LampSpriteTable: lamp n (1 to lamp_count) lit at entry 2(n − 1), unlit at 2(n − 1) + 1.
    std::span<const SpriteData> lamp_sprites;
    uint16_t lamp_count = 0;
    // attract_lamps: a LampList (order counter, one state per lamp, FFh), empty if none.
    std::span<const uint8_t> attract_lamps;
    SpriteData plunger;         // empty for a table without a plunger sprite
    MaskedSpriteData ball;      // ball_sprite, 15 × 14 (the first of `balls`)
    std::span<const MaskedSpriteData> balls;    // every ball picture (QUORVEL has five)
    std::span<const SpriteData> digit_sprites;  // ScoreDigitSprites: 0-9 and a blank
    // The table's own sprite table (TEMLOW: the speedometer's digits 0-9 and a blank;
    // DELVANE: the ICE-BREAKER digits 0-14).
    std::span<const SpriteData> extra_sprites;
    PointPictureData pause_picture;             // first series; width 0 when none
    // Palette lamps (lamps from 51 on): the colour of lamp 51 and a record per lamp, lamp 51
    // first; empty when the table has none.
    uint8_t palette_lamp_colour = 0;
    std::span<const PaletteLampData> palette_lamps;
    std::span<const NamedPaletteData> palettes;  // the further palettes, by name
    const FontSet* fonts = nullptr;

    // The colour byte of map point (x, y).
    uint8_t at(int x, int y) const { return picture[size_t(y) * kPictureWidth + size_t(x)]; }
    // The further palette of that name (empty when there is none).
    std::span<const uint8_t> palette_named(std::string_view n) const {
        for (const NamedPaletteData& p : palettes)
            if (n == p.name) return p.colours;
        return {};
    }
};

// The picture and the palette in the form the start-up takes them.
inline TableArt art_of(const TableData& d) {
    TableArt art;
    art.picture.assign(d.picture.begin(), d.picture.end());
    for (size_t i = 0; i < art.palette.size() && i < d.palette.size(); ++i) art.palette[i] = d.palette[i];
    return art;
}

}  // namespace display
