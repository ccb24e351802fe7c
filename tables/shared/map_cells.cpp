/*
 * Writes one colour into cells of the in-memory playfield map, each through
 * engine::set_map_colour: a list of points, a w × h block, or the plunger gate's cells.
 */
#include "tables/shared/map_cells.h"

#include "engine/dispatch.h"

namespace tables::shared {

void write_map_cells(engine::Game& g, std::span<const MapPoint> cells, uint8_t colour) {
    for (const MapPoint& p : cells) engine::set_map_colour(g, p.x, p.y, colour);
}

void write_map_block(engine::Game& g, MapPoint p, int w, int h, uint8_t colour) {
    // A zero or negative w or h writes nothing.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) engine::set_map_colour(g, p.x + c, p.y + r, colour);
}

void plunger_gate_update(engine::Game& g, std::span<const MapPoint> cells, uint8_t closed) {
    // Only closed == 1 writes the wall; 0 or any other value opens the gate.
    write_map_cells(g, cells, closed == 1 ? kGateWall : kPlungerGateOpen);
}

}  // namespace tables::shared
