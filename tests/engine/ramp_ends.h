// A table's ramp ends through the map and the physics (no handler is called by the test):
// balls put on each ramp are followed frame by frame until they leave the ramp level, and the
// row where each leaves it is judged against the position rule of the table's leave handler,
// by what the design means at that end. For every ramp:
//   - a ball shot up the mouth must come onto the ramp level and leave it at the far end (a
//     dead end: reach the top and come back out of the mouth);
//   - balls rolled back down from high up on the ramp level (at rest, and pushed to either
//     side), and balls shot steeply into the mouth from either side as fast as the physics
//     moves a ball (from a spread of starts), must leave the ramp level at an end of one of the
//     table's ramps (back out of the mouth, over the top, or into a neighbour), or roll into the
//     shooter lane of a table that serves its balls on the ramp level;
// and no ball may be on the ramp level in the flipper rows, nor go back onto it by itself right
// after the rules stopped it at an end.
//
// A check a ramp still fails is marked in the table's test (`RampEndFaults`): it prints what
// it finds and does not fail; once the fault is gone the mark makes the test fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/table_def.h"
#include "play_check.h"

namespace rztest {

// What the design means by a ramp end.
enum class EndMeans : uint8_t {
    Stops,   // it returns the ball to the flippers' lanes: met where the rules stop the ball
    RunsOn,  // it lies high on the table: met where the ball runs on with its speed
    Hole,    // a hole there takes the ball off the ramp level and holds it (no stop rule)
};

struct RampEnd {
    const char* name = "";
    BoxRange at;  // the ball box (top left) where a ball leaves the ramp level there
    EndMeans means = EndMeans::Stops;
};

// The ramp checks a table's ramp still fails.
struct RampEndFaults {
    bool rolled_back = false;     // a ball rolled back from high up
    bool straight_shot = false;   // the shot up the mouth
    bool side_shots = false;      // the steep shots into the mouth
};

struct Ramp {
    const char* name = "";
    RampEnd mouth;     // where a ball rolling back leaves the ramp level
    RampEnd far_end;   // where a ride leaves it (a dead end: `name` empty, the ride comes back)
    BoxRange summit;   // the shot up the mouth passes here on the ramp level (none when empty)
    int16_t top_x = 0, top_y = 0;      // high up on the ramp level, where the roll back starts
    // On the playfield below the entry: where the shot up the mouth starts, and its velocity
    // (no shots when both are 0: a ramp that no shot reaches, only a hole's eject).
    int16_t shot_x = 0, shot_y = 0;
    int16_t shot_vx = 0, shot_vy = 0;
    RampEndFaults known;
};

// The rows where the table's leave handler stops a ball leaving the ramp level.
struct StopRule {
    const char* text = "y >= 200";
    bool (*stops)(int y) = [](int y) { return y >= 200; };
};

struct RampEndsForm {
    StopRule rule;
    int16_t no_ramp_row = 330;     // the flipper rows: no ball on the ramp level from here down
    uint32_t frame_limit = 900;    // a ball still on the ramp level by then has not left it
};

// Runs every ramp's balls in a one-player game of `def` (slot 0 alone, untilted, no keys) and
// judges each.
void expect_ramp_ends(const engine::TableDef& def, const std::vector<Ramp>& ramps, const RampEndsForm& form = {});

}  // namespace rztest
