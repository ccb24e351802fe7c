// TEMLOW's rules on a loaded program image, without the main loop: handlers are called as
// the scan calls them, frame by frame.
#pragma once

#include "engine/game.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "tables/temlow/rules.h"

namespace ttest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
struct Ball {
    int16_t x = 0, y = 0, vx = 0, vy = 0;
    uint8_t level = 0;
    uint8_t override = 0;
};

Ball ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0);

struct Temlow {
    Temlow();

    // Calls the handler of a colour once, as the scan of ball `slot` does (the rules' tail
    // follows, as after every dispatch); the slot takes the ball back when it was moved.
    void hit(Ball& b, uint8_t colour, int slot = 0);
    // One frame for a ball that stays over `colour`: the frame rules, the shared cooldown
    // and dispatch lock counted down, then the dispatch when neither runs (or the colour is
    // exempt from the cooldown).
    void frame(Ball& b, uint8_t colour);
    // Frames until the hole ejects the ball (or `limit` frames); returns the frames run.
    int frames_until_eject(Ball& b, uint8_t colour, int limit = 200);
    uint32_t score() { return g.PlayerState.score(); }
    uint8_t lamp(int n) { return tables::temlow::lamp(g, n); }
    uint32_t var(const char* name);

    plat::Machine m;
    plat::Dos dos{m};
    engine::Game g;
    tables::temlow::TemlowRules& r;
    tables::temlow::PlayerFields f;
};

}  // namespace ttest
