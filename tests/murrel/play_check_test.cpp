// The headless play check: the demo autopilot plays MURREL's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/murrel/murrel.h"
#include "tables/murrel/rules.h"

namespace {

struct Element {
    uint8_t first, last;
    const char* name;
};
// The elements a shot reaches, by their trigger colours (D0h-D2h: the bumper hook).
constexpr Element kElements[] = {
    {0xF0, 0xF0, "ramp mouth"},           {0xF1, 0xF1, "ramp end"},       {0xF2, 0xF2, "target pair"},
    {0xF3, 0xF3, "inlanes"},              {0xF4, 0xF4, "five targets"},   {0xF5, 0xF5, "first counting lane"},
    {0xF6, 0xF6, "second counting lane"}, {0xF7, 0xF7, "lower switch"},   {0xF8, 0xF8, "middle switch"},
    {0xF9, 0xF9, "upper switch"},         {0xFA, 0xFA, "sink hole"},      {0xFB, 0xFB, "spinner"},
    {0xFC, 0xFC, "outlanes"},             {0xFD, 0xFD, "left deflector"}, {0xFE, 0xFE, "right deflector"},
    {0xD0, 0xD2, "bumpers and slingshots"},
};

TEST(MurrelPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.lane_min_x = 290;
    form.first_pull = 700;
    form.pull_base = 400;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(tables::murrel::definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const tables::murrel::MurrelRules& r = tables::murrel::rules_of(g);
            for (const Element& e : kElements)
                for (int c = e.first; c <= e.last; ++c)
                    reached[e.name] +=
                        c <= 0xD2 ? r.hook_hits[size_t(c - 0xD0)] : r.element_hits[size_t(c - 0xAA)];
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
