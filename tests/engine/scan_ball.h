// A ball as the handler tests of the tables hold it between frames, and a call made for it
// as the map scan makes its calls: the ball is the CurrentBall with its cooldown, and what
// the call changed comes back (position and speed only when the call set ball_override).
#pragma once

#include <cstdint>

#include "engine/game.h"

namespace rztest {

struct ScanBall {
    int16_t x = 0, y = 0, vx = 0, vy = 0;
    uint8_t level = 0;
    uint8_t element_cooldown = 0;
    uint8_t override = 0;
};

template <typename Call>
void call_for_ball(engine::Game& g, ScanBall& b, Call&& call) {
    ++g.scan_serial;
    g.CurrentBall = {b.x, b.y, b.vy, b.vx, b.level};
    g.element_cooldown = b.element_cooldown;
    g.ball_override = 0;
    call();
    b.level = g.CurrentBall.level;
    b.element_cooldown = g.element_cooldown;
    b.override = g.ball_override;
    if (b.override) {
        b.x = g.CurrentBall.x;
        b.y = g.CurrentBall.y;
        b.vx = g.CurrentBall.vx;
        b.vy = g.CurrentBall.vy;
    }
}

}  // namespace rztest
