// A game of a table with its playfield map in memory, for the physics and flipper tests.
#pragma once

#include <memory>

#include "engine/game.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace rztest {

struct PhysicsRun {
    explicit PhysicsRun(const engine::TableDef& def);

    // The map point (x, y) of the playfield.
    plat::FarPtr map_point(int x, int y) const;
    uint8_t colour(int x, int y) { return m.rd8(map_point(x, y)); }
    void paint(int x, int y, uint8_t colour) { m.wr8(map_point(x, y), colour); }
    void paint_row(int y, int x0, int x1, uint8_t colour);
    void paint_column(int x, int y0, int y1, uint8_t colour);
    // Puts an active ball into a slot with no remainders.
    void ball(int slot, int x, int y, int vx, int vy, int level = 0);

    engine::TableDef def;  // the game's own copy
    plat::Machine m;
    plat::Dos dos{m};
    std::unique_ptr<engine::Game> g;
};

}  // namespace rztest
