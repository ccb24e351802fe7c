// The two ramps on the table's own picture: a ball shot up a ramp fast enough rides over its
// crest, takes the ramp's award and drops into the saucer at the ramp's end, which holds it
// although the award's cooldown is still running when it lands, pays it and ejects it at the
// cavern's exit on the playfield level; a ball too slow for the crest rolls back down and
// leaves the ramp level at the mouth.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../engine/support.h"
#include "tables/zirawen/rules.h"
#include "tables/zirawen/zirawen.h"

namespace {

using namespace tables::zirawen;

struct Shot {
    int16_t x, y, vx, vy;
};

struct Frame {
    uint32_t ramp = 0, saucer = 0;  // the ramp's passes and the saucer's visits so far
    uint16_t saucer_timer = 0;
    int16_t x = 0, y = 0;
    uint8_t level = 0;
};

// Serves a ball, then puts it at the shot's place and speed and plays `frames` frames.
std::vector<Frame> shoot(const Shot& s, Part ramp, Part saucer, size_t frames) {
    rztest::TableRun run(definition(), rztest::launcher_tail('D', rztest::kDriverAt, rztest::kBankAt));
    engine::Game& g = *run.g;
    run.host.frame_limit = 5000;
    bool placed = false;
    std::vector<Frame> seen;
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        g.demo_mode = 1;
        engine::BallSlotBlock& b = g.BallSlot;
        if (!placed) {
            if (!b.active[0] || b.x[0] < 280 || frame < 300) return;
            placed = true;
            b.x[0] = s.x, b.y[0] = s.y, b.vx[0] = s.vx, b.vy[0] = s.vy;
            b.level[0] = 0, b.element_cooldown[0] = 0;
            return;
        }
        const ZirawenRules& r = rules_of(g);
        seen.push_back({r.part_hits[size_t(ramp)], r.part_hits[size_t(saucer)],
                        r.kickout_timer[kSaucerPairTimer].value, b.x[0], b.y[0], uint8_t(b.level[0])});
        if (seen.size() >= frames) throw plat::HostAbort{0, "done"};
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    return seen;
}

TEST(ZirawenRampShots, AShotOverTheCrestEndsInTheSaucerAndLeavesAtTheCavernExit) {
    struct Case {
        const char* name;
        Shot shot;
        Part ramp, saucer;
    };
    const Case cases[] = {
        {"T-REX ramp, slow", {185, 205, 0, -450}, kRightRamp, kEggHole},
        {"T-REX ramp, hard", {185, 205, 0, -1200}, kRightRamp, kEggHole},
        {"T-REX ramp, from the left", {186, 205, 150, -800}, kRightRamp, kEggHole},
        {"T-REX ramp, from the right", {186, 205, -200, -900}, kRightRamp, kEggHole},
        {"pterodactyl ramp, slow", {105, 205, 0, -550}, kLeftRamp, kLeftSaucer},
        {"pterodactyl ramp, hard", {104, 205, 300, -1400}, kLeftRamp, kLeftSaucer},
        {"pterodactyl ramp, from the right", {106, 205, -250, -1000}, kLeftRamp, kLeftSaucer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Frame> f = shoot(c.shot, c.ramp, c.saucer, 200);
        // The ramp pays first; the ball lands in the saucer while the award's cooldown runs
        // and waits there until the saucer takes it.
        size_t pass = 0, visit = 0, eject = 0;
        while (pass < f.size() && f[pass].ramp == 0) ++pass;
        while (visit < f.size() && f[visit].saucer == 0) ++visit;
        ASSERT_LT(visit, f.size());
        EXPECT_LT(pass, visit);
        EXPECT_GE(visit - pass, 10u);
        for (eject = visit; eject < f.size() && f[eject].saucer_timer != 0; ++eject) {
        }
        ASSERT_LT(eject, f.size());
        EXPECT_NEAR(double(eject - visit), 89, 1);  // held from the first contact to the eject
        // Out at the cavern's exit (as seen a physics pass later) on the playfield level, each
        // paid once.
        EXPECT_NEAR(f[eject].x, 172, 4);
        EXPECT_NEAR(f[eject].y, 86, 4);
        EXPECT_EQ(f[eject].level, 0);
        EXPECT_EQ(f.back().ramp, 1u);
        EXPECT_EQ(f.back().saucer, 1u);
    }
}

TEST(ZirawenRampShots, ABallShortOfTheCrestRollsBackToThePlayfield) {
    for (const Shot s : {Shot{185, 205, 0, -330}, Shot{105, 205, 0, -380}}) {
        SCOPED_TRACE(s.x);
        const bool right = s.x > 140;
        const std::vector<Frame> f = shoot(s, right ? kRightRamp : kLeftRamp, right ? kEggHole : kLeftSaucer, 120);
        int highest = 400;
        bool went_up = false;
        for (const Frame& k : f) highest = std::min<int>(highest, k.y), went_up |= k.level == 1;
        EXPECT_TRUE(went_up);
        EXPECT_LT(highest, 150);
        EXPECT_EQ(f.back().ramp, 0u);
        EXPECT_EQ(f.back().saucer, 0u);
        EXPECT_EQ(f.back().level, 0);
        EXPECT_GT(f.back().y, 200);
    }
}

}  // namespace
