// The headless play check: the demo's autopilot plays ZIRAWEN's picture for 150 balls (each
// launched with another pull); every element, and each part of the elements that share a
// colour, must be reached, and no ball may stay still outside the shooter lane (a ball of
// another slot than the first at rest in the lane counts as still: it could never leave).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/zirawen/rules.h"
#include "tables/zirawen/zirawen.h"

namespace {

using namespace tables::zirawen;

struct Element {
    uint8_t colour;
    const char* name;
};
constexpr Element kElements[] = {
    {0xC7, "cavern"}, {0xC9, "ramp mouths"}, {0xCA, "ramp ends"},
};
constexpr const char* kParts[kPartCount] = {
    "left bank",   "right bank",  "STEGOSAURUS hole", "ALLOSAURUS hole", "egg hole",
    "left saucer", "left ramp",   "right ramp",       "bullseye",        "lower target",
    "volcano left", "volcano right", "pop bumpers",   "slingshots",      "skill shot",
};

TEST(ZirawenPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.first_pull = 400;
    form.pull_base = 300;
    form.pull_step = 30;
    form.lane_is_slot0_only = true;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const ZirawenRules& r = rules_of(g);
            for (const Element& e : kElements) reached[e.name] = r.element_hits[size_t(e.colour - 0xAA)];
            for (int p = 0; p < kPartCount; ++p) reached[kParts[p]] = r.part_hits[size_t(p)];
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
