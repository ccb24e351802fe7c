// The flipper data a table supplies: the collision line shapes drawn into the playfield map
// (FlipperLineShapes) and the pictures of the flippers (FlipperFrameTable).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

constexpr size_t kMaxFlipperLines = 4;  // TEMLOW: an upper twin beside each lower flipper
constexpr size_t kFlipperShapeAngles = 11;  // angles 0 (up) to 9 (rest); entry 10 repeats 9

// Where one collision line lies: the side whose key and angle move it, the half of the map
// it is drawn in, and the base that every shape offset is added to (16-bit, wrapping).
struct FlipperLinePlace {
    uint8_t side = 0;   // 0 left, 1 right
    uint8_t half = 1;   // 0 upper half (rows 0-199), 1 lower half (rows 200-399)
    uint16_t base = 0;  // offset of the base point within the half: row * 320 + column
};

// The base point (x, y) of the playfield map as an offset within its half.
constexpr uint16_t map_half_offset(int x, int y) { return uint16_t((y % 200) * 320 + x); }

// One line's shapes by angle: the points of each shape as offsets from the line's base
// (row * 320 + column, 16-bit words; a negative offset is stored as its 16-bit form).
struct FlipperLineShapes {
    std::array<std::span<const uint16_t>, kFlipperShapeAngles> by_angle{};
};

// A flipper frame: a planar sprite that covers the whole area its flipper sweeps. For each of
// the `rows` rows: `bytes_per_row` bytes of plane 0, then plane 1, plane 2 and plane 3.
struct FlipperFrame {
    uint16_t x = 0, y = 0;
    uint16_t bytes_per_row = 0, rows = 0;
    std::span<const uint8_t> data;
};

struct FlipperData {
    // In the order of the table's FlipperForm::lines.
    std::vector<FlipperLineShapes> lines;
    // By frame number: 0-3 the left flipper from up to rest, 4-7 the right one, then the
    // table's further flippers (PLOMBAR 8-11 the upper one; TEMLOW 8-11 upper right,
    // 12-15 upper left).
    std::vector<FlipperFrame> frames;
};

}  // namespace engine
