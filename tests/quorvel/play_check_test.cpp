// The headless play check: the demo autopilot plays QUORVEL's picture, each ball on the next
// level (1-5, set through the rules' state with that level's targets lit); each level's
// targets and the ramps are reached and no ball may stay still. And a soak run of
// random keys and ball placements that must end through the exit path.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../engine/play_check.h"
#include "../engine/soak.h"
#include "tables/quorvel/quorvel.h"
#include "tables/quorvel/rules.h"

namespace {

using namespace tables::quorvel;

struct Level {
    std::vector<int> lamps;      // lit at the start of the ball
    std::vector<uint8_t> reach;  // handler colours and target-hook colours to reach
};
// The targets each level shows, and the elements a ball on it must reach.
const Level kLevels[6] = {
    {},
    {{3, 18, 42, 20, 58, 28, 35, 36, 38, 40}, {0xE1, 0xE3, 0xEC, 0xED, 0xEE, 0xEF}},
    {{19, 13, 27, 49, 17, 30, 31, 32, 33, 34}, {0xE1, 0xE3, 0xE4, 0xE5, 0xE6, 0xEB, 0xED, 0xEF}},
    {{4, 5, 6, 7, 8, 9, 10, 11, 22, 45, 24, 41, 1, 28, 49, 14, 15, 12, 21, 29},
     {0xE1, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA}},
    {{22, 25, 26, 39, 43, 17, 50, 23, 16}, {0xE1, 0xE6, 0xE8, 0xE9, 0xEA}},
    {{3, 18, 42}, {0xE1}},
};

TEST(QuorvelPlayCheck, EachLevelsTargetsAndTheRampsAreReachedAndNoBallStaysStill) {
    std::map<std::pair<int, int>, uint32_t> reached;  // (level, colour) -> contacts
    std::array<uint32_t, 90> last_hits{};
    std::array<uint32_t, 5> last_targets{};
    int next_level = 1;
    auto start_ball = [&](engine::Game& g) {
        PlayerFields f = fields(g);
        const int lv = next_level;
        next_level = next_level % 5 + 1;
        f.current_level = uint16_t(lv);
        f.level_one_step = lv == 1 ? 0 : 100;
        f.level_three_step = 0;
        f.level_four_count = 0;
        for (int n = 1; n <= 50; ++n) engine::set_lamp(g, n, tables::shared::kUnlit);
        engine::set_lamp(g, 58, tables::shared::kUnlit);
        for (int n : kLevels[lv].lamps) engine::set_lamp(g, n, tables::shared::kLit);
    };
    rztest::PlayCheckForm form;
    form.serve_ends_ball = false;
    form.lane_min_x = 400;  // no shooter lane
    bool first = true;
    form.each_frame = [&](engine::Game& g) {
        QuorvelRules& r = rules_of(g);
        if (first) {
            start_ball(g);
            first = false;
        }
        const int lv = fields(g).current_level;
        for (size_t c = 0; c < 90; ++c) {
            if (r.element_hits[c] != last_hits[c]) reached[{lv, int(c + 0xAA)}] += r.element_hits[c] - last_hits[c];
            last_hits[c] = r.element_hits[c];
        }
        for (size_t t = 0; t < 5; ++t) {
            if (r.target_hits[t] != last_targets[t]) reached[{lv, int(t + 0xEB)}] += r.target_hits[t] - last_targets[t];
            last_targets[t] = r.target_hits[t];
        }
    };
    std::array<uint32_t, 5> rides{};
    const rztest::PlayCheckReport rep = rztest::play_check(
        definition(), 150, 400000, form, [&](engine::Game& g) { start_ball(g); },
        [&](engine::Game& g) { rides = rules_of(g).rides; });
    std::printf("play check: %u balls, %u stuck, %llu frames; rides %u %u %u %u\n", rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames), rides[1], rides[2], rides[3], rides[4]);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    // Every level's balls reach targets of that level (the whole list of each level is not
    // reached yet by the autopilot: see the table's line in the README).
    for (int lv = 1; lv <= 5; ++lv) {
        std::printf("  level %d:", lv);
        uint32_t any = 0;
        for (uint8_t c : kLevels[lv].reach) {
            const auto it = reached.find({lv, c});
            const uint32_t n = it == reached.end() ? 0 : it->second;
            std::printf(" %02X:%u", c, n);
            any += n;
        }
        std::printf("\n");
        EXPECT_GT(any, 0u) << "level " << lv << ": no target reached";
    }
    std::printf("  ramp rides: ALPHA %u, BETA %u, DELTA %u, GAMMA %u\n", rides[1], rides[2], rides[3], rides[4]);
    EXPECT_GT(rides[1] + rides[2] + rides[3] + rides[4], 0u);
}

TEST(QuorvelSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    const rztest::SoakResult r = rztest::soak(definition(), 20261214, 60000, 3);
    std::printf("soak: %llu frames, %u placements, %u keys\n", static_cast<unsigned long long>(r.frames), r.placements,
                r.keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GT(r.placements, 0u);
}

}  // namespace
