// QUORVEL's fixed tables: the lamp records with their shapes, the level palettes and the
// attract texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tables::quorvel {

// LampRecord n - 1 for lamp n: where plot_lamp writes the lamp's target into the map, the
// shape (0-5) and the colour (0: the lamp writes nothing).
struct LampRecord {
    uint16_t x, y, shape;
    uint8_t colour;
};
extern const std::array<LampRecord, 60> LampRecords;

// A lamp shape: offsets (rows × 320 + columns, never negative) from the record's point.
std::span<const uint32_t> lamp_shape(uint16_t shape);
// The sizes of the shapes' boxes: 0, 3, 4 and 5 a 4 × 4 block; 1 the outline of a 26 × 9 box
// and its middle point (67 points); 2 the outline of a 16 × 11 box (50 points).
struct ShapeBox {
    uint16_t w, h;
};
ShapeBox lamp_shape_box(uint16_t shape);

// LevelPalette: 64 colours (red, green, blue, 8-bit) for levels 1, 2, 3 and 4-5.
using LevelColours = std::array<uint8_t, 64 * 3>;
extern const std::array<LevelColours, 4> LevelPalette;

// The attract texts, in pairs (first line, second line).
extern const std::array<const char*, 24> AttractTexts;

}  // namespace tables::quorvel
