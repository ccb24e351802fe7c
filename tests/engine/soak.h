// A soak run of a table program: a fixed-seed stream of random keys (flippers, plunger,
// nudges, pause, the quit prompt answered N, the tracking menu) and random ball placements
// (also inside walls and off the picture) for a number of frames, then a quit request from
// the host. The run must end through the program's exit path.
#pragma once

#include <cstdint>

#include "engine/table_def.h"

namespace rztest {

struct SoakResult {
    int exit_code = -1;       // the program's exit code (-1: it did not leave through DOS)
    uint64_t frames = 0;      // retraces seen
    uint32_t placements = 0;  // balls put somewhere at random
    uint32_t keys = 0;        // key presses delivered
};

// Plays `frames` frames of one player's game of `def` (of 256 balls) with the random input
// of `seed`, then asks the program to leave; a program that has not left 3000 frames later
// is stopped. Balls are placed into slots 0 to `slots` - 1 (the slots the table drains: a
// ball in a slot it never drains falls for ever).
SoakResult soak(const engine::TableDef& def, uint32_t seed, uint64_t frames, int slots = 5);

// The soak every table's tests run: expects the program to have left through its exit path
// (exit code 0) after all the frames, with more than 100 placements and 1000 key presses.
void expect_soak_ends_through_exit(const engine::TableDef& def, uint32_t seed, uint64_t frames, int slots = 5);

}  // namespace rztest
