// A table program after its start-up, ready for passes of the main loop, and helpers that
// read the video pages.
#pragma once

#include <cstdint>

#include "engine/game.h"
#include "support.h"

namespace mltest {

// A table program with the placeholder picture, started up (no intro) with the given
// option character (default: effects on, the timer taken over) and players ('D': a demo),
// with ball 0 waiting in the shooter lane and the view where the intro leaves it.
struct Play {
    explicit Play(const engine::TableDef& def, char options = '1', char who = '1');
    // Runs `n` passes of the main loop.
    void pass(int n = 1);
    // Delivers a key byte through the keyboard interrupt.
    void key(uint8_t code);

    rztest::TableRun run;
    engine::Game& g;
};

engine::TableDef second_series_fixture();
engine::TableDef first_series_fixture();

// The colour at a point of a page (page base + row × 80 + x / 4, plane x mod 4).
uint8_t page_point(engine::Game& g, uint16_t page_base, int x, int row);

}  // namespace mltest
