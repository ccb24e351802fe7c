// The headless play check: the demo autopilot plays HESKETT's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/heskett/heskett.h"
#include "tables/heskett/rules.h"

namespace {

struct Element {
    uint8_t first, last;
    const char* name;
};
constexpr Element kElements[] = {
    {0xF0, 0xF0, "ramp entry"},  {0xF1, 0xF1, "ramp exit"},       {0xF2, 0xF2, "sink hole"},
    {0xF3, 0xF3, "letter C"},    {0xF4, 0xF4, "letter L"},        {0xF5, 0xF5, "letter U"},
    {0xF6, 0xF6, "letter E"},    {0xF7, 0xF7, "letter S"},        {0xF8, 0xF8, "step target"},
    {0xF9, 0xF9, "change arrow"}, {0xFA, 0xFA, "two-lamp target"}, {0xFB, 0xFC, "outlanes"},
    {0xFD, 0xFE, "deflector"},
};

TEST(HeskettPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.lane_min_x = 290;
    form.first_pull = 700;
    form.pull_base = 400;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(tables::heskett::definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const tables::heskett::HeskettRules& r = tables::heskett::rules_of(g);
            for (const Element& e : kElements)
                for (int c = e.first; c <= e.last; ++c) reached[e.name] += r.element_hits[size_t(c - 0xAA)];
            reached["bumpers"] = r.bumper_hits;
            reached["slingshots"] = r.slingshot_hits;
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-18s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
