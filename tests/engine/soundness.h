// The soundness checks of a table's picture as a physical table: a dead (tilted) ball dropped
// anywhere the ball can be on the playfield level rolls to the drain or onto the plunger, and
// an untilted ball dropped there without input never comes to rest outside a hole or the
// plunger.
//
// The places are a grid over the box positions reached from the serve point by a flood fill
// of the ball box (its 48 outline points touch no wall of the playfield level), so regions
// closed off by walls are left out. The tilted check adds the places on tops on a finer grid:
// a dead ball at rest exactly over the highest point of a post has no sideways pull at all.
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

// The places of `reachable` where a ball rests on a top: a run of places side by side on one
// row, each with a wall right under the ball box, from whose both ends the ball box can drop
// a row (the highest points of posts, bumper rings and banks; a single place for a pointed
// top). A ball at rest there, or dropped straight onto it, has no sideways pull.
std::vector<Place> top_places(engine::Game& g, const std::vector<Place>& reachable);

struct Drop {
    Place from, at;  // where the ball was put, where it ended
    uint32_t frames = 0;
    bool timed_out = false;  // still moving at the frame limit (else: at rest)
};

struct DropReport {
    uint32_t reachable = 0, tried = 0, drained = 0, plunger = 0, moving = 0;
    uint32_t tops = 0;  // places on tops (all of them, on the finer grid or not)
    std::vector<Drop> failures;
};

struct DropForm {
    bool tilted = true;
    int grid = 8;                  // places: reachable positions with x and y multiples of this
    int top_grid = 0;              // and the places on tops with x a multiple of this (0: none)
    uint32_t frame_limit = 3000;   // a tilted ball must have drained by then
    uint32_t rest_frames = 400;    // within 2 points this long (and no hole holding it): at rest
};

// Drops a ball (at rest, level 0, slot 0 alone) at each place of the grid in a one-player game
// of `def`, tilted or not, and follows it until it drains (reaches the test limit), rests in the
// shooter lane, comes to rest elsewhere or reaches the frame limit.
DropReport drop_check(const engine::TableDef& def, const DropForm& form);

// The two drop checks every table makes (grid 8, 16 in the reduced sample); the tilted one
// also drops a ball onto every top on a 1-point grid (4 in the reduced sample).
void expect_tilted_drops_drain(const engine::TableDef& def, const KnownFaults& known);
void expect_untilted_drops_move_on(const engine::TableDef& def, const KnownFaults& known);

// Fast balls up every lane: on rows across the lower table, each run of places the flood fill
// reaches on that row (an inlane, an outlane, the shooter lane, the flipper area) is a lane;
// a ball is shot up from its middle (and, in a wide run, from every `spacing` points across
// it) at each of the speeds, straight and to either side, and followed without input until
// it drains, a hole holds it or the frame limit. No ball of any slot may leave the map (its
// box's left edge beyond columns 0-305, or above the top row) at any frame.
struct Shot {
    Place from;
    int16_t vx = 0, vy = 0;
    Place off;  // where a ball was off the map
};

struct LaneShotReport {
    uint32_t lanes = 0, shots = 0, drained = 0, held = 0;
    std::vector<Shot> failures;
};

struct LaneShotForm {
    int first_row = 200;  // the rows of lanes: from this one down to the test limit
    int row_step = 8;
    int spacing = 12;     // a run wider than this is shot at from several places
    std::vector<int16_t> speeds = {-400, -700, -1000};    // vy, up to what a flipper gives
    std::vector<int16_t> sideways = {-400, -150, 0, 150, 400}; // vx
    uint32_t frame_limit = 240;
};

LaneShotReport lane_shot_check(const engine::TableDef& def, const LaneShotForm& form);

// The lane shot check every table makes (every other row of lanes in the reduced sample).
void expect_fast_balls_stay_on_map(const engine::TableDef& def, const KnownFaults& known);

}  // namespace rztest
