// DELVANE's rules on a loaded program image, without the main loop: handlers are called as
// the scan calls them, frame by frame.
#pragma once

#include "../engine/support.h"
#include "engine/game.h"
#include "tables/delvane/rules.h"

namespace dtest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
struct Ball {
    int16_t x = 0, y = 0, vx = 0, vy = 0;
    uint8_t level = 0;
    uint8_t element_cooldown = 0;
    uint8_t override = 0;
};

Ball ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0);

struct Delvane {
    explicit Delvane(char players = '1');

    // Calls the handler of a colour once, as the scan of ball slot 0 does (through the
    // dispatcher's filter when `filtered`).
    void hit(Ball& b, uint8_t colour, bool filtered = false);
    // One frame for a ball that stays over `colour`: the table's frame rules, the ball's
    // cooldown count, then the handler when the cooldown is 0.
    void frame(Ball& b, uint8_t colour);
    // Frames of the table's frame rules alone.
    void frames(int n);
    uint8_t map_at(int x, int y);
    uint32_t score() { return g.PlayerState.score(); }
    uint8_t lamp(int n) { return tables::delvane::lamp(g, n); }
    // The DAC colour (6-bit components) of a palette entry as last written.
    std::array<uint8_t, 3> dac(int colour);

    rztest::TableRun run;
    engine::Game& g;
    tables::delvane::DelvaneRules& r;
    tables::delvane::PlayerFields f;
};

}  // namespace dtest
