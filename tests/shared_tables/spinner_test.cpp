// The spinner: fast advances while the speed is high, slow ones split over two frames after,
// a full turn every sixth advance.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "tables/shared/spinner.h"

namespace {

using namespace tables::shared;

struct Spin {
    mltest::Play p{mltest::first_series_fixture()};
    std::vector<display::PlanarSprite> frames;
    PlayfieldAnimation a;
    PlayfieldAnimationState anim;
    SpinnerState s;
    Spin() {
        for (uint8_t k = 0; k < 6; ++k) {
            display::PlanarSprite f{28, 148, 8, 26, {}};
            f.data.assign(8 * 4 * 26, uint8_t(0x80 + k));
            frames.push_back(f);
        }
        a = {frames, kSixFrameCycle, false};
    }
    // Runs frames; returns the turns completed.
    int run(int n, std::vector<int>* advances = nullptr) {
        int turns = 0;
        for (int i = 0; i < n; ++i) {
            const uint16_t before = anim.step;
            if (run_spinner(p.g, a, anim, s, p.g.picture_segment)) ++turns;
            if (advances) advances->push_back(anim.step != before);
        }
        return turns;
    }
};

// A speed of 350: 30 frames of one advance a frame (five turns), then the slow phase.
TEST(Spinner, FastPhaseThenSlowAdvancesSplitOverTwoFrames) {
    Spin sp;
    sp.s.spin_count = 350;
    std::vector<int> adv;
    EXPECT_EQ(sp.run(30, &adv), 5);
    for (int a : adv) EXPECT_EQ(a, 1);
    EXPECT_EQ(sp.s.spin_count, 320);
    EXPECT_EQ(sp.anim.phase, 0);
    // 319 / 32 = 9: an advance every frame, each drawn into its second page in the next
    // frame, where it counts.
    adv.clear();
    sp.run(2, &adv);
    EXPECT_EQ(adv, (std::vector<int>{1, 1}));
    EXPECT_EQ(sp.s.spin_steps, 1);
    // Run out: the speed stops at 0 and the blade stays where it is.
    sp.run(2000);
    EXPECT_EQ(sp.s.spin_count, 0);
    EXPECT_EQ(sp.s.spin_half_pending, 0);
    const uint16_t at = sp.anim.step;
    sp.run(50);
    EXPECT_EQ(sp.anim.step, at);
}

TEST(Spinner, SlowSpeedWaitsNineMinusSpeedFrames) {
    Spin sp;
    sp.s.spin_count = 100;
    // 100: from the 5th frame 95 / 32 = 2, so the 7th frame advances, then 7 frames later.
    std::vector<int> adv;
    sp.run(16, &adv);
    EXPECT_EQ(adv, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(sp.s.spin_steps, 2);
}

}  // namespace
