// The headless play check: the demo autopilot plays VORLAN's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached, a ball stayed
// stuck or fell off a ramp, or the far ramps (hyperspace, the abyss) were seldom reached.
#include <gtest/gtest.h>

#include <cstdio>

#include "../engine/play_check.h"
#include "tables/vorlan/rules.h"
#include "tables/vorlan/vorlan.h"

namespace {

using tables::vorlan::rules_of;

// Every element colour C1h-CFh, by name.
constexpr rztest::ElementColours kElements[] = {
    {0xC1, 0xC1, "S-T-A-R lanes"}, {0xC2, 0xC2, "asteroid/comet ramp"}, {0xC3, 0xC3, "hyperspace"},
    {0xC4, 0xC4, "lock hole"},     {0xC5, 0xC5, "space station flyby"}, {0xC6, 0xC6, "lower lock"},
    {0xC7, 0xC7, "abyss"},         {0xC8, 0xC8, "deflector"},           {0xC9, 0xC9, "ramp entries"},
    {0xCA, 0xCA, "ramp exit A"},   {0xCB, 0xCB, "ramp exit B"},         {0xCC, 0xCC, "outlanes"},
    {0xCD, 0xCD, "bullseye 1"},    {0xCE, 0xCE, "bullseye 2"},          {0xCF, 0xCF, "bullseye 3"},
};

TEST(VorlanPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    // Every pass over the hyperspace award (its bonus count goes up), every ball the abyss
    // took (its hole's timer starts), and the frames a ball on the ramp level spent below
    // every ramp: only the rail past the gate and the abyss pocket lie below row 280 on the
    // ramp level, at the left edge; a ball there anywhere else fell off a ramp.
    uint32_t hyperspace_passes = 0, abyss_visits = 0, ramp_level_falls = 0;
    uint16_t passes_before = 0, abyss_before = 0;
    rztest::PlayCheckForm form;
    // Each ramp's far end is its award on the way down: hyperspace in the left column, the
    // asteroid award on the wire, the flyby on its wire.
    form.ramps = {
        {"hyperspace ramp", {54, 72, 130, 165}, {0, 12, 195, 225}, 5},
        {"asteroid/comet ramp", {236, 254, 135, 170}, {205, 228, 180, 200}, 9},
        {"space station flyby", {113, 131, 155, 191}, {85, 105, 170, 195}, 10},
    };
    form.each_frame = [&](engine::Game& g) {
        const uint16_t passes = g.bonus_counts[tables::vorlan::kBonusHyperspace];
        if (passes > passes_before) hyperspace_passes += passes - passes_before;
        passes_before = passes;
        const uint16_t abyss = rules_of(g).kickout_timer[tables::vorlan::kAbyssTimer].value;
        if (abyss != 0 && abyss_before == 0) ++abyss_visits;
        abyss_before = abyss;
        const engine::BallSlotBlock& b = g.BallSlot;
        for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s)
            if (b.active[s] && b.level[s] != 0 && b.y[s] > 280 && b.x[s] >= 80) ++ramp_level_falls;
    };
    rztest::expect_every_element_reached(
        tables::vorlan::definition(), form,
        [](engine::Game& g, rztest::Reached& reached) {
            rztest::count_elements(reached, kElements, rules_of(g).element_hits);
        },
        150, 400000, [](engine::Game& g) { return rules_of(g).element_hits[0xCC - 0xAA]; });
    std::printf("  hyperspace passes %u, balls into the abyss %u\n", hyperspace_passes, abyss_visits);
    // The flippers' shots reach the far ramps: hyperspace about once in ten balls, and
    // down through the open gate into the abyss.
    EXPECT_GE(hyperspace_passes, 8u);
    EXPECT_GE(abyss_visits, 4u);
    EXPECT_EQ(ramp_level_falls, 0u);
}

}  // namespace
