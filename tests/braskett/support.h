// BRASKETT's rules on a loaded program image, without the main loop: handlers are called as
// the scan calls them, frame by frame.
#pragma once

#include "../engine/scan_ball.h"
#include "../engine/support.h"
#include "engine/game.h"
#include "tables/braskett/rules.h"

namespace btest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
using Ball = rztest::ScanBall;

Ball ball_at(int x, int y, int vx = 0, int vy = 0, uint8_t level = 0);

struct Braskett {
    // A loaded BRASKETT program for `players` players ('1'-'4') of `balls` balls each.
    explicit Braskett(char players = '1', char balls = '3');

    // Calls the dispatcher for a colour once, as the scan of ball slot 0 does (the handler
    // when the filter hands the colour on, then the common exit).
    void hit(Ball& b, uint8_t colour);
    // One frame for a ball that stays over `colour`: the table's frame rules, the cooldown
    // count, then the dispatch when the cooldown is 0.
    void frame(Ball& b, uint8_t colour);
    uint32_t score() { return g.PlayerState.score(); }
    uint8_t lamp(int n) { return tables::shared::lamp(g, n); }
    const std::string& message() { return r.shown.text; }

    rztest::TableRun run;
    engine::Game& g;
    tables::braskett::BraskettRules& r;
    tables::braskett::PlayerFields f;
};

}  // namespace btest
