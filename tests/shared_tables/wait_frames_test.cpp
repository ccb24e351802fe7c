// The long frame wait: eight frames per count, with menu timing and no physics.
#include <gtest/gtest.h>

#include "fixture.h"
#include "tables/shared/wait_frames.h"

namespace {

TEST(WaitFrames, EightFramesPerCountAndNoneForZero) {
    struct Case {
        uint16_t n;
        uint64_t frames;
    };
    for (Case c : {Case{1, 8}, Case{15, 120}, Case{0, 0}}) {
        mltest::Play p(mltest::first_series_fixture());
        engine::Game& g = p.g;
        const uint64_t start = g.m.frame();
        const uint32_t steps = g.physics_steps_run;
        tables::shared::wait_frames_x8(g, c.n);
        EXPECT_EQ(g.m.frame() - start, c.frames) << c.n;
        EXPECT_EQ(g.physics_steps_run, steps) << c.n;
    }
}

}  // namespace
