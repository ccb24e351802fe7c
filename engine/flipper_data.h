// The flipper data a table supplies: the collision line shapes drawn into the playfield map
// (FlipperLineShapes) and the pictures of the flippers (FlipperFrameTable), as the table
// data compiler makes them (display/table_data.h).
#pragma once

#include <cstdint>
#include <span>

#include "display/table_data.h"

namespace engine {

constexpr size_t kMaxFlipperLines = 4;  // TEMLOW: an upper twin beside each lower flipper

struct FlipperData {
    // One entry per flipper: its base point and its shapes by angle 0-10.
    std::span<const display::FlipperLinesData> lines;
    // By frame number: 0-3 the left flipper from up to rest, 4-7 the right one, then the
    // table's further flippers (PLOMBAR 8-11 the upper one; TEMLOW 8-11 upper right,
    // 12-15 upper left).
    std::span<const display::SpriteData> frames;
};

// The flipper data of a table's compiled data.
inline FlipperData flipper_data_of(const display::TableData& d) { return {d.flipper_lines, d.flipper_frames}; }

}  // namespace engine
