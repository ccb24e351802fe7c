// ZIRAWEN's rules on a loaded program image, without the main loop: handlers are called as
// the scan calls them, frame by frame.
#pragma once

#include <array>
#include <string>

#include "../engine/support.h"
#include "engine/game.h"
#include "tables/zirawen/rules.h"

namespace ztest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
struct Ball {
    int16_t x = 0, y = 0, vx = 0, vy = 0;
    uint8_t level = 0;
    uint8_t element_cooldown = 0;
    uint8_t override = 0;
};

Ball ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0);

struct Zirawen {
    explicit Zirawen(char players = '1');

    // Calls the handler of a colour once, as the scan of ball `slot` does, followed by the
    // common exit (through the dispatcher's filter when `filtered`).
    void hit(Ball& b, uint8_t colour, bool filtered = false, int slot = 0);
    // One frame for a ball that stays over `colour`: the table's frame rules, the ball's
    // cooldown count, then the handler when the cooldown is 0.
    void frame(Ball& b, uint8_t colour, int slot = 0);
    // Frames of a ball resting in a hole until it is ejected (or `limit` frames): the frame
    // of the eject and the frames in which the score changed.
    struct Visit {
        int eject_frame = 0;
        std::vector<int> award_frames;
    };
    Visit visit(Ball& b, uint8_t colour, int limit = 400);
    // Frames of the table's frame rules alone.
    void frames(int n);
    // Lights all six dinosaur lights and runs the common exit (the next special event).
    void special_event();
    uint8_t map_at(int x, int y);
    uint32_t score() { return g.PlayerState.score(); }
    uint8_t lamp(int n) { return tables::zirawen::lamp(g, n); }
    uint32_t var(const std::string& name);
    const tables::shared::ShownMessage& shown() { return r.shown; }

    rztest::TableRun run;
    engine::Game& g;
    tables::zirawen::ZirawenRules& r;
    tables::zirawen::PlayerFields f;
};

}  // namespace ztest
