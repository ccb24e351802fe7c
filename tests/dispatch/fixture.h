// A loaded table program whose map, balls and rules a test sets up by hand, and a test
// table whose handlers record what they were given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "support.h"

namespace dtest {

// A table program loaded (not started); the map is the program's own picture.
struct Loaded {
    explicit Loaded(const engine::TableDef& def, char players = '1', char balls = '3');
    engine::Game& g() { return *run.g; }
    // Paints a rectangle of the map.
    void paint(int x, int y, int w, int h, uint8_t colour);
    // The main loop's handling of one ball in one frame: the cooldown counted down, the
    // ball copied into CurrentBall, scanned, and copied back.
    void scan_slot(int slot);
    rztest::TableRun run;
};

// Rules that record every handler call and every run of the common tail.
struct RecordingRules : engine::TableRules {
    std::vector<uint8_t> handled;  // colours, in order
    int tails = 0;
    uint8_t cooldown_for = 0;      // colour whose handler sets element_cooldown 5
    void rules_tail(engine::Game&) override { ++tails; }
};
RecordingRules& recorder(engine::Game& g);
void recording_handler(engine::Game& g, uint8_t colour);

// A second-series table shaped like PLOMBAR's scan with a recording jump table.
engine::TableDef recording_table(engine::Series series);

}  // namespace dtest
