// PLOMBAR played through its program: a ball that comes down onto a flipper is sent back up
// when the flipper's key is pressed.
#include <gtest/gtest.h>

#include <algorithm>

#include "support.h"
#include "tables/plombar/plombar.h"

namespace {

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;

TEST(Play, PlombarFlippersSendTheBallBackUp) {
    for (int x : {112, 190}) {  // over the left flipper, over the right one
        SCOPED_TRACE(x);
        rztest::TableRun run(tables::plombar::definition(),
                             rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt));
        engine::Game& g = *run.g;
        engine::BallSlotBlock& b = g.BallSlot;
        const uint8_t key = x < 150 ? kLeftShift : kRightShift;
        uint64_t pressed_at = 0;
        int lowest = 0, highest_after = 400;
        run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
            if (frame == 250) {  // a second ball dropped above the flipper (the first waits in the lane)
                b.active[1] = 1;
                b.x[1] = int16_t(x);
                b.y[1] = 300;
                b.vx[1] = b.vy[1] = 0;
            }
            if (frame < 250) return;
            if (!pressed_at) {
                lowest = std::max<int>(lowest, b.y[1]);
                if (b.y[1] >= 350 && b.vy[1] < 40) {  // lying on the flipper
                    pressed_at = frame;
                    m.queue_key_bytes(plat::KeyBytes{1, {key, 0}});
                    m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(key | 0x80), 0}},
                                      m.now() + 10 * plat::kUnitsPerFrame);
                }
            } else {
                highest_after = std::min<int>(highest_after, b.y[1]);
            }
            if (frame == 400) m.request_quit();
        };
        run.run();
        EXPECT_NE(pressed_at, 0u);
        EXPECT_LT(lowest, 380);           // the resting flipper held the ball
        EXPECT_LT(highest_after, 200);    // the flipper sent it up the table
        EXPECT_EQ(std::count(g.sounds_played.begin(), g.sounds_played.end(), 4), 1);  // the flipper's sound
    }
}

}  // namespace
