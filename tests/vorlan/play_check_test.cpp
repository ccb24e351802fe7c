// The headless play check: the demo autopilot plays VORLAN's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/vorlan/rules.h"
#include "tables/vorlan/vorlan.h"

namespace {

using tables::vorlan::VorlanRules;

struct Report {
    std::map<std::string, uint32_t> reached;
    uint32_t drains = 0, outlanes = 0, stuck = 0, launches = 0;
    uint32_t hyperspace_passes = 0, abyss_visits = 0;
    uint64_t frames = 0;
};

// Plays `balls` balls; a ball that ended after an outlane contact counts as an outlane.
Report play(int balls, uint64_t frame_limit) {
    Report rep;
    uint32_t outlane_hits = 0;
    auto ended = [&](engine::Game& g) {
        const uint32_t hits = tables::vorlan::rules_of(g).element_hits[0xCC - 0xAA];
        if (hits != outlane_hits) ++rep.outlanes;
        else ++rep.drains;
        outlane_hits = hits;
    };
    // Every element colour C1h-CFh, by name.
    static const char* const kNames[] = {"S-T-A-R lanes", "asteroid/comet ramp", "hyperspace", "lock hole",
                                         "space station flyby", "lower lock", "abyss", "deflector",
                                         "ramp entries", "ramp exit A", "ramp exit B", "outlanes",
                                         "bullseye 1", "bullseye 2", "bullseye 3"};
    auto done = [&](engine::Game& g) {
        const VorlanRules& r = tables::vorlan::rules_of(g);
        for (int c = 0xC1; c <= 0xCF; ++c) rep.reached[kNames[c - 0xC1]] = r.element_hits[size_t(c - 0xAA)];
    };
    // Every pass over the hyperspace award (its bonus count goes up) and every ball the abyss
    // took (its hole's timer starts).
    rztest::PlayCheckForm form;
    uint16_t passes_before = 0, abyss_before = 0;
    form.each_frame = [&](engine::Game& g) {
        const uint16_t passes = g.bonus_counts[tables::vorlan::kBonusHyperspace];
        if (passes > passes_before) rep.hyperspace_passes += passes - passes_before;
        passes_before = passes;
        const uint16_t abyss = tables::vorlan::rules_of(g).kickout_timer[tables::vorlan::kAbyssTimer].value;
        if (abyss != 0 && abyss_before == 0) ++rep.abyss_visits;
        abyss_before = abyss;
    };
    const rztest::PlayCheckReport r =
        rztest::play_check(tables::vorlan::definition(), balls, frame_limit, form, ended, done);
    rep.stuck = r.stuck;
    rep.launches = r.launches;
    rep.frames = r.frames;
    return rep;
}

TEST(VorlanPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    const Report rep = play(150, 400000);
    std::printf("play check: %u launches, %u drains, %u outlanes, %u stuck, %llu frames\n", rep.launches,
                rep.drains, rep.outlanes, rep.stuck, static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : rep.reached) std::printf("  %-24s %u\n", name.c_str(), n);
    std::printf("  hyperspace passes %u, balls into the abyss %u\n", rep.hyperspace_passes, rep.abyss_visits);
    EXPECT_EQ(rep.stuck, 0u);
    // The flippers' shots reach the far ramps: hyperspace about once in a dozen balls, and
    // down through the open gate into the abyss.
    EXPECT_GE(rep.hyperspace_passes, 8u);
    EXPECT_GE(rep.abyss_visits, 4u);
    EXPECT_GE(rep.drains + rep.outlanes, 150u);
    for (const auto& [name, n] : rep.reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
