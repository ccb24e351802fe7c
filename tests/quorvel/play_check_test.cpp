// The headless play check: the demo autopilot plays QUORVEL's picture, each ball in the next
// round (a level 1-5 and its targets, set through the rules' state); every target of every
// level and each of the four ramps are reached and no ball may stay still. And a soak run
// of random keys and ball placements that must end through the exit path.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../engine/play_check.h"
#include "../engine/soak.h"
#include "tables/quorvel/quorvel.h"
#include "tables/quorvel/rules.h"

namespace {

using namespace tables::quorvel;

// The targets each level shows, in rounds: each ball plays the next round, on its level
// with the round's targets lit. The traps (mines, the spiked pit, the lock, the final hole)
// end or hold the ball, so they stand in rounds of their own and the other targets of their
// level get whole balls to be found; level 3's traps, one per ball, come three times in the
// turn, and the rounds with many targets more than once. Level 1's chase is held still: its
// single targets have a round of their own.
struct Round {
    int level;
    std::vector<int> lamps;
};
const std::vector<Round> kRounds = [] {
    const Round one{1, {3, 18, 42, 20, 58}};
    const Round three{3, {4, 5, 6, 7, 8, 9, 10, 11, 22, 41, 49, 1, 14, 15, 12, 21, 30}};
    const Round four{4, {22, 25, 26, 39, 17, 50, 23, 16}};
    const Round traps{3, {45, 28, 29, 24}};
    return std::vector<Round>{one,   three, four,  {1, {35, 36, 38, 40}},  traps, one,
                              {2, {30, 31, 32, 33, 34, 19, 27, 49, 17}}, {1, {28}},
                              three, traps, four,  {2, {13}}, one, {4, {43}}, traps, {5, {3, 18, 42}}};
}();

// Whether the ball box at (x, y) meets lamp n's footprint, or touches it (a solid target
// stops the ball beside it).
bool meets(int x, int y, int n) {
    const LampRecord& r = LampRecords[size_t(n - 1)];
    const ShapeBox b = lamp_shape_box(r.shape);
    constexpr int kTouch = 2;
    return x + 14 + kTouch >= r.x && x - kTouch <= r.x + b.w - 1 && y + 13 + kTouch >= r.y &&
           y - kTouch <= r.y + b.h - 1;
}

// The lamp whose target the ball at (x, y) reached when a handler (or the target hook) was
// called for `colour`: a lamp of that colour that the ball meets.
int reached_lamp(uint8_t colour, int x, int y) {
    for (int n = 1; n <= kLampCount; ++n)
        if (LampRecords[size_t(n - 1)].colour == colour && meets(x, y, n)) return n;
    return 0;
}

TEST(QuorvelPlayCheck, EveryLevelsTargetsAndEveryRampAreReachedAndNoBallStaysStill) {
    std::set<std::pair<int, int>> reached;  // (level, lamp)
    std::array<uint32_t, 90> last_hits{};
    std::array<uint32_t, 5> last_targets{};
    size_t next_round = 0, round = 0;
    // Each ball plays the next round, started through the rules' state on the round's level
    // with its targets lit and every other target out.
    auto start_ball = [&](engine::Game& g) {
        PlayerFields f = fields(g);
        round = next_round;
        next_round = (next_round + 1) % kRounds.size();
        const int lv = kRounds[round].level;
        f.current_level = uint16_t(lv);
        f.level_one_step = lv == 1 ? 0 : 100;
        f.level_three_step = 0;
        f.level_four_count = 0;
        f.gem_flags = 0;
        for (int n = 1; n <= 50; ++n) engine::set_lamp(g, n, tables::shared::kUnlit);
        engine::set_lamp(g, 58, tables::shared::kUnlit);
        for (int n : kRounds[round].lamps) engine::set_lamp(g, n, tables::shared::kLit);
    };
    rztest::PlayCheckForm form;
    form.serve_ends_ball = false;
    form.lane_min_x = 400;  // no shooter lane
    bool first = true, was_active = false;
    uint32_t seed = 11;
    form.each_frame = [&](engine::Game& g) {
        QuorvelRules& r = rules_of(g);
        engine::BallSlotBlock& b = g.BallSlot;
        if (first) {
            start_ball(g);
            first = false;
        }
        // The launch always has the same speed; the check turns each one a little (as the
        // other tables' checks pull the plunger to another strength), so that the balls of
        // a level do not all follow one path.
        if (b.active[0] && !was_active) {
            seed = seed * 1103515245u + 12345u;
            b.vx[0] = int16_t(b.vx[0] + int((seed >> 16) % 49) - 24);
        }
        was_active = b.active[0];
        // The ball stays on its level with all of the level's targets standing: a contact
        // runs its handler, which may put targets out or move on to the next level, but
        // the check puts them back, so that every target stands for the ball to find.
        const Round& rd = kRounds[round];
        const int lv = rd.level;
        PlayerFields f = fields(g);
        f.current_level = uint16_t(lv);
        // Each level's progress is held where the next contact lights no trap: level 1
        // before its first shot, the bank made once on level 2 (the next bank lights the
        // lolly pop and the ouch target), level 3 after its third step, level 4 past the
        // final hole's step.
        f.level_one_step = 0;
        f.chase_frames = 0;
        f.bank_count = 1;
        f.level_three_step = 3;
        f.level_four_count = 4;
        // A target put out comes back once no ball lies over it (a solid target is not
        // put back around a ball).
        for (int n : rd.lamps) {
            if (g.PlayerState.lamp_list()[n] & 1) continue;  // on (1, 3 or 5)
            bool clear = true;
            for (int s = 0; s < 3; ++s)
                if (b.active[s] && meets(b.x[s], b.y[s], n)) clear = false;
            if (clear) engine::set_lamp(g, n, tables::shared::kLit);
        }
        auto count = [&](uint8_t colour) {
            for (int s = 0; s < 3; ++s)
                if (b.active[s]) {
                    if (const int n = reached_lamp(colour, b.x[s], b.y[s])) reached.insert({lv, n});
                }
        };
        for (size_t c = 0; c < 90; ++c) {
            if (r.element_hits[c] != last_hits[c]) count(uint8_t(c + 0xAA));
            last_hits[c] = r.element_hits[c];
        }
        for (size_t t = 0; t < 5; ++t) {
            if (r.target_hits[t] != last_targets[t]) count(uint8_t(t + 0xEB));
            last_targets[t] = r.target_hits[t];
        }
    };
    std::array<uint32_t, 5> rides{};
    const rztest::PlayCheckReport rep = rztest::play_check(
        definition(), 150, 400000, form, [&](engine::Game& g) { start_ball(g); },
        [&](engine::Game& g) { rides = rules_of(g).rides; });
    std::printf("play check: %u balls, %u stuck, %llu frames\n", rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    rztest::expect_sound_play(rep, form);
    std::string missed;
    for (const Round& rd : kRounds)
        for (int n : rd.lamps)
            if (reached.count({rd.level, n}) == 0) missed += " level " + std::to_string(rd.level) + " lamp " + std::to_string(n);
    EXPECT_EQ(missed, "") << "targets never reached";
    static const char* const kRamps[5] = {"", "ALPHA", "BETA", "DELTA", "GAMMA"};
    std::printf("  ramp rides:");
    for (int p = 1; p <= 4; ++p) {
        std::printf(" %s %u", kRamps[p], rides[size_t(p)]);
        EXPECT_GT(rides[size_t(p)], 0u) << "the " << kRamps[p] << " ramp was never entered";
    }
    std::printf("\n");
}

TEST(QuorvelSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    const rztest::SoakResult r = rztest::soak(definition(), 20261214, 60000, 3);
    std::printf("soak: %llu frames, %u placements, %u keys\n", static_cast<unsigned long long>(r.frames), r.placements,
                r.keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GT(r.placements, 0u);
}

}  // namespace
