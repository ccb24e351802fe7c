#include "rules_bench.h"

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/startup.h"

namespace rztest {

BenchBall bench_ball(int x, int y, int vx, int vy, uint8_t level) {
    BenchBall b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    b.level = level;
    return b;
}

RulesBench::RulesBench(const engine::TableDef& def, char players, char balls)
    : run(def, launcher_tail(players, kDriverAt, kBankAt, balls)), g(*run.g) {
    engine::read_command_line(g);
    g.BallSlot.active[0] = 1;
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void RulesBench::hit(BenchBall& b, uint8_t colour) {
    g.BallSlot.x[0] = b.x;
    g.BallSlot.y[0] = b.y;
    call_for_ball(g, b, [&] { engine::dispatch_element(g, colour); });
    engine::release_lost_holes(g, 0);
}

void RulesBench::frame(BenchBall& b, uint8_t colour) {
    g.rules->frame_rules(g);
    if (b.element_cooldown) --b.element_cooldown;
    if (g.dispatch_lock) --g.dispatch_lock;
    b.override = 0;
    if (b.element_cooldown == 0 && g.dispatch_lock == 0) hit(b, colour);
}

int RulesBench::frames_until_eject(BenchBall& b, uint8_t colour, int limit) {
    for (int n = 1; n <= limit; ++n) {
        frame(b, colour);
        if (b.override && (b.vx != 0 || b.vy != 0)) return n;
    }
    return limit;
}

}  // namespace rztest
