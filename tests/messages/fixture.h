// A table program set up for the message, sound and score tests: the command line read
// (driver stand-in and sample block at their test addresses), the video mode set, and
// hand-made glyphs in which every character has its own dot pattern.
#pragma once

#include <string>
#include <vector>

#include "display/dot_text.h"
#include "engine/game.h"
#include "support.h"

namespace msgtest {

// Every glyph but the blank has its own pattern of dots (some 40% of the cells lit).
const display::FontSet& test_fonts();

struct Program {
    explicit Program(const engine::TableDef& def, bool driver = true, char players = '1');
    rztest::TableRun run;
    engine::Game& g;

    // The dots of the list as (offset, colour) up to the first end word.
    std::vector<std::pair<uint16_t, uint8_t>> dots() const;
    // Runs animate_dmd `n` times.
    void frames(int n);
    uint8_t dac255_red();
};

}  // namespace msgtest
