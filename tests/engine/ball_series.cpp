#include "ball_series.h"

#include <gtest/gtest.h>

#include "engine/kickout.h"
#include "support.h"

namespace rztest {

namespace {

constexpr uint64_t kFirstBall = 300;   // the game of a one-player start is under way by then
constexpr uint32_t kServeWait = 3000;  // frames a ball waits for the serve after a drain

}  // namespace

void put_ball(engine::Game& g, const BallStart& s) {
    engine::BallSlotBlock& b = g.BallSlot;
    for (int i = 1; i < engine::BallSlotBlock::kSlots; ++i) b.active[i] = 0;
    b.active[0] = 1;
    b.x[0] = s.x;
    b.y[0] = s.y;
    b.vx[0] = s.vx;
    b.vy[0] = s.vy;
    b.x_fraction[0] = b.y_fraction[0] = 0;
    b.level[0] = s.level;
    b.element_cooldown[0] = 0;
    g.element_cooldown = 0;
    g.extra_gravity = 0;
    engine::reset_kickout_timers(g);
}

void run_ball_series(const engine::TableDef& def, const BallSeries& series) {
    TableRun run(def, launcher_tail('1', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    size_t count = 0, next = 0;
    bool following = false;
    uint32_t waiting = 0;
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        if (frame < kFirstBall) return;
        if (frame == kFirstBall) {
            count = series.count(g);
            run.host.frame_limit = frame + count * (series.frames_per_ball + kServeWait + 2) + 10;
        }
        // Messages are drawn dot by dot every frame they show; no rule reads them.
        if (g.dmd_frame != 0 && g.dmd_frame != 0xFFFF) g.dmd_frame = 0xFFFF;
        g.balls_per_game = 0;  // 256 balls: a drained ball does not end the game
        if (following && (following = series.follow(g, next - 1))) return;
        if ((g.serve_countdown != 0 || (!g.BallSlot.active[0] && g.table.plunger_lane)) && ++waiting < kServeWait)
            return;
        waiting = 0;
        if (next == count) throw plat::HostAbort{0, "done"};
        series.put(g, next++);
        following = true;
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    EXPECT_EQ(next, count) << "the run ended before all its balls were put";
}

}  // namespace rztest
