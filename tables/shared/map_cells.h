// Gates and blocks that the rules write into the playfield map kept in memory (the display
// pages do not change).
#pragma once

#include <cstdint>
#include <span>

namespace engine {
struct Game;
}

namespace tables::shared {

struct MapPoint {
    int16_t x, y;
};

// Writes one colour into every point of a list.
void write_map_cells(engine::Game& g, std::span<const MapPoint> cells, uint8_t colour);
// Writes a w × h block of one colour with its top left point at p.
void write_map_block(engine::Game& g, MapPoint p, int w, int h, uint8_t colour);

// The one-way gate at the top of the shooter lane: wall (FAh) while closed; open, the cells
// get C0h, which the tables that have this gate pass the ball through.
constexpr uint8_t kGateWall = 0xFA, kPlungerGateOpen = 0xC0;
void plunger_gate_update(engine::Game& g, std::span<const MapPoint> cells, uint8_t closed);

}  // namespace tables::shared
