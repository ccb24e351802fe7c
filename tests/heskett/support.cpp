/*
 * Gives the HESKETT tests a hand-built ball and a bench around the launched table. The constructor
 * starts the table with a command tail for the player and ball counts, reads that tail, and puts
 * the map's two segments over the picture. `frame` runs down the ball's cooldown and calls `hit`
 * once it is zero; `hit` copies the ball into slot 0 and dispatches the element of one colour.
 */
#include "support.h"

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/startup.h"
#include "tables/heskett/heskett.h"

namespace htest {

using namespace tables::heskett;

Ball ball_at(int x, int y, int vx, int vy, uint8_t level) {
    Ball b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    b.level = level;
    return b;
}

Heskett::Heskett(char players, char balls)
    : run(definition(), rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt, balls)),
      g(*run.g),
      r(rules_of(g)),
      f(g.PlayerState) {
    engine::read_command_line(g);
    g.map_segment = g.picture_segment;
    // The lower map half starts 0x0FA0 paragraphs, that is 64,000 bytes, above the picture
    // segment.
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void Heskett::hit(Ball& b, uint8_t colour) {
    // The ball is the one in slot 0.
    engine::BallSlotBlock& s = g.BallSlot;
    s.active[0] = 1;
    s.x[0] = b.x;
    s.y[0] = b.y;
    s.vx[0] = b.vx;
    s.vy[0] = b.vy;
    g.scan_slot = 0;
    rztest::call_for_ball(g, b, [&] { engine::dispatch_element(g, colour); });
}

void Heskett::frame(Ball& b, uint8_t colour) {
    if (b.element_cooldown) --b.element_cooldown;
    b.override = 0;
    // With a cooldown of 3, the first two frames only count down, and the third reaches 0 and
    // hits; a cooldown of 0 hits at once.
    if (b.element_cooldown == 0) hit(b, colour);
}

}  // namespace htest
