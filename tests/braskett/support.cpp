/*
 * Sets up a BRASKETT bench. The constructor starts the table through the launcher, reads its
 * command line and parks ball slot 0 at (150, 300). `frame` then runs the frame rules and counts
 * the ball's element cooldown down. It dispatches the given colour only once that cooldown is 0,
 * and `hit` releases lost holes after each dispatch.
 */
#include "support.h"

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/main_loop.h"
#include "engine/startup.h"
#include "tables/braskett/braskett.h"

namespace btest {

using namespace tables::braskett;

Ball ball_at(int x, int y, int vx, int vy, uint8_t level) {
    Ball b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    b.level = level;
    return b;
}

Braskett::Braskett(char players, char balls)
    : run(definition(), rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt, balls)),
      g(*run.g),
      r(rules_of(g)),
      f(g.PlayerState) {
    engine::read_command_line(g);
    g.BallSlot.active[0] = 1;
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void Braskett::hit(Ball& b, uint8_t colour) {
    rztest::call_for_ball(g, b, [&] { engine::dispatch_element(g, colour); });
    engine::release_lost_holes(g, 0);
}

void Braskett::frame(Ball& b, uint8_t colour) {
    r.frame_rules(g);
    if (b.element_cooldown) --b.element_cooldown;
    b.override = 0;
    if (b.element_cooldown == 0) hit(b, colour);
}

}  // namespace btest
