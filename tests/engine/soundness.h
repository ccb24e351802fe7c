// The soundness checks of a table's picture as a physical table: a dead (tilted) ball dropped
// anywhere the ball can be on the playfield level rolls to the drain or onto the plunger, and
// an untilted ball dropped there without input never comes to rest outside a hole or the
// plunger.
//
// The places are a grid over the box positions reached from the serve point by a flood fill
// of the ball box (its 48 outline points touch no wall of the playfield level), so regions
// closed off by walls are left out.
//
// A table whose picture still has a fault marks the check in its own test (`KnownFaults`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/table_def.h"
#include "known_faults.h"

namespace rztest {

struct Place {
    int16_t x = 0, y = 0;
    bool operator==(const Place&) const = default;
};

// A point of the ball's outline lies on a wall of the playfield level (as the physics step
// sees the map: hooks and the flipper line included).
bool playfield_wall(const engine::Game& g, uint8_t colour);

// Every position of the ball box on the playfield level that the flood fill reaches from the
// serve point (a table without a plunger lane: from above its launch point), in the map as it
// is in `g`, above the test limit.
std::vector<Place> reachable_places(engine::Game& g);

struct Drop {
    Place from, at;  // where the ball was put, where it ended
    uint32_t frames = 0;
    bool timed_out = false;  // still moving at the frame limit (else: at rest)
};

struct DropReport {
    uint32_t reachable = 0, tried = 0, drained = 0, plunger = 0, moving = 0;
    std::vector<Drop> failures;
};

struct DropForm {
    bool tilted = true;
    int grid = 8;                  // places: reachable positions with x and y multiples of this
    uint32_t frame_limit = 3000;   // a tilted ball must have drained by then
    uint32_t rest_frames = 400;    // within 2 points this long (and no hole holding it): at rest
};

// Drops a ball (at rest, level 0, slot 0 alone) at each place of the grid in a one-player game
// of `def`, tilted or not, and follows it until it drains (reaches the test limit), rests in the
// shooter lane, comes to rest elsewhere or reaches the frame limit.
DropReport drop_check(const engine::TableDef& def, const DropForm& form);

// The two drop checks every table makes (grid 8, 16 in the reduced sample).
void expect_tilted_drops_drain(const engine::TableDef& def, const KnownFaults& known);
void expect_untilted_drops_move_on(const engine::TableDef& def, const KnownFaults& known);

}  // namespace rztest
