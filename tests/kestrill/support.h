// KESTRILL's rules on a loaded program image, without the main loop: handlers are called as
// the scan calls them, frame by frame.
#pragma once

#include "../engine/scan_ball.h"
#include "engine/game.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "tables/kestrill/rules.h"

namespace ktest {

using Ball = rztest::ScanBall;

struct Kestrill {
    Kestrill();

    // Calls the handler of a colour once, as the scan of ball slot 0 does.
    void hit(Ball& b, uint8_t colour);
    // One frame for a ball that stays over `colour`: the table's frame rules, the ball's
    // cooldown count, then the handler when the cooldown is 0.
    void frame(Ball& b, uint8_t colour);
    // Frames until the handler ejects the ball (or `limit` frames); returns the frames run.
    int frames_until_eject(Ball& b, uint8_t colour, int limit = 200);
    uint32_t score() { return g.PlayerState.score(); }
    uint8_t lamp(int n) { return tables::kestrill::lamp(g, n); }

    plat::Machine m;
    plat::Dos dos{m};
    engine::Game g;
    tables::kestrill::KestrillRules& r;
    tables::kestrill::PlayerFields f;
};

Ball ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0);

}  // namespace ktest
