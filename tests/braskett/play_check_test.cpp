// The headless play check: the demo autopilot plays BRASKETT's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/braskett/braskett.h"
#include "tables/braskett/rules.h"

namespace {

using tables::braskett::BraskettRules;

constexpr const char* kVisitNames[BraskettRules::kVisits] = {
    "top lanes",      "treasure hole",  "cave",     "green bullseye", "purple bullseye", "third bullseye",
    "right rainbow",  "top-left rainbow", "spinner", "drop targets",  "sky ramp entrance", "sky ramp",
    "inlanes",        "left outlane",   "right outlane", "upper level return",
};

TEST(BraskettPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 3;
    form.first_pull = 700;
    form.pull_base = 400;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(tables::braskett::definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const BraskettRules& r = tables::braskett::rules_of(g);
            for (size_t v = 0; v < BraskettRules::kVisits; ++v) reached[kVisitNames[v]] += r.visits[v];
            reached["pop bumpers"] += r.hook_hits[0] + r.hook_hits[1] + r.hook_hits[2];
            reached["slingshots"] += r.hook_hits[3];
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
