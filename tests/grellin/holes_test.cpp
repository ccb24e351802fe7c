// GRELLIN's four holes: hold, award and eject, their first-contact counts and lamps, the
// awards by mode, and what the holes light together.
#include <gtest/gtest.h>

#include "support.h"

namespace {

using namespace tables::grellin;
using gtest_grellin::Ball;
using gtest_grellin::bench_ball;
using gtest_grellin::Grellin;
using tables::shared::kBlinking;
using tables::shared::kLit;
using tables::shared::kUnlit;

struct HoleCase {
    const char* name;
    uint8_t colour;
    int x, y;
    int eject_frame;
    int16_t ex, ey, evx, evy;
    int lamp;
    BonusIndex count;
    uint16_t visited_bit;
};
constexpr HoleCase kHoles[] = {
    {"sunken ship", 0xDA, 240, 246, 69, 224, 248, -200, 100, 35, kShipWrecks, 1},
    {"eel nest", 0xDA, 14, 236, 69, 37, 240, 200, 100, 36, kEelNests, 2},
    {"coral reef", 0xDD, 196, 150, 79, 178, 160, -50, 50, 33, kCoralReefs, 4},
    {"air pocket", 0xE0, 160, 140, 69, 178, 160, -50, 50, 34, kAirPockets, 8},
};

TEST(GrellinHoles, HoldAwardOnTheFifthFrameAndEject) {
    for (const HoleCase& h : kHoles) {
        Grellin p;
        Ball b = bench_ball(h.x, h.y, 30, 40);
        p.frame(b, h.colour);
        EXPECT_EQ(b.vx, 0) << h.name;
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.element_cooldown, 1);
        EXPECT_EQ(p.lamp(h.lamp), kUnlit) << h.name;
        EXPECT_EQ(p.g.bonus_counts[h.count], 1) << h.name;
        EXPECT_EQ(p.f.holes_visited, h.visited_bit) << h.name;
        const uint32_t shown = p.r.shown.count;
        for (int n = 2; n <= 4; ++n) p.frame(b, h.colour);
        EXPECT_EQ(p.r.shown.count, shown) << h.name;
        p.frame(b, h.colour);  // the award
        EXPECT_GT(p.r.shown.count, shown) << h.name;
        const int more = p.frames_until_eject(b, h.colour);
        EXPECT_EQ(5 + more, h.eject_frame) << h.name;
        EXPECT_EQ(b.x, h.ex);
        EXPECT_EQ(b.y, h.ey);
        EXPECT_EQ(b.vx, h.evx);
        EXPECT_EQ(b.vy, h.evy);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(p.g.sound_request, 0x0B);
        EXPECT_EQ(p.lamp(h.lamp), kLit) << h.name;
        EXPECT_EQ(p.g.bonus_counts[h.count], 1) << h.name;
    }
}

// Runs a hole from its first contact to its eject; returns the score it added.
uint32_t visit(Grellin& p, const HoleCase& h) {
    const uint32_t before = p.score();
    Ball b = bench_ball(h.x, h.y);
    p.frames_until_eject(b, h.colour);
    return p.score() - before;
}

TEST(GrellinHoles, SunkenShipStartsModesOneToThreeInTurn) {
    Grellin p;
    visit(p, kHoles[0]);
    EXPECT_EQ(p.text(), "SUNKEN SHIP");
    EXPECT_EQ(p.g.timed_mode, 1);
    EXPECT_EQ(p.g.mode_seconds, 20);
    // In mode 1 every hole pays a million more than the last and the ship moves to step 2.
    const uint32_t paid[4] = {visit(p, kHoles[1]), visit(p, kHoles[2]), visit(p, kHoles[3]), visit(p, kHoles[0])};
    EXPECT_EQ(paid[0], 1000000u);
    EXPECT_EQ(paid[1], 2000000u);
    EXPECT_EQ(paid[2], 3000000u);
    EXPECT_EQ(paid[3], 4000000u);
    EXPECT_EQ(p.r.shown.offset, 4776);
    EXPECT_EQ(p.f.sunken_ship_step, 2);
    EXPECT_EQ(p.lamp(19), kUnlit);
    EXPECT_EQ(p.lamp(20), kBlinking);
    EXPECT_EQ(p.f.reef_level, 0);  // the reef's own award waits
    end_timed_mode(p.g);
    visit(p, kHoles[0]);
    EXPECT_EQ(p.g.timed_mode, 2);
    EXPECT_EQ(p.g.mode_seconds, 5);
    EXPECT_EQ(p.g.mode_tick, -40);
    // Mode 2: the treasure ramp finds the gold.
    Ball b = bench_ball(100, 60, 0, 0, 1);
    const uint32_t before = p.score();
    p.hit(b, 0xDC);
    EXPECT_EQ(p.text(), "SUNKEN SHIP GOLD FOUND - 8M");
    EXPECT_EQ(p.score() - before, 8000000u);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.f.sunken_ship_step, 3);
    EXPECT_EQ(p.lamp(20), kUnlit);
    EXPECT_EQ(p.lamp(21), kBlinking);
    visit(p, kHoles[0]);
    EXPECT_EQ(p.g.timed_mode, 3);
    EXPECT_EQ(p.g.mode_seconds, 15);
    // Mode 3: the eel nest is the mystery hole.
    EXPECT_EQ(visit(p, kHoles[1]), 10000000u);
    EXPECT_EQ(p.text(), "MYSTERY HOLE FOUND - 10M");
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.f.sunken_ship_step, 1);
    EXPECT_EQ(p.lamp(19), kBlinking);
    EXPECT_EQ(p.lamp(20), kLit);
    EXPECT_EQ(p.lamp(21), kLit);
    // While another mode runs the ship starts nothing.
    p.g.timed_mode = 4;
    p.g.mode_seconds = 9;
    visit(p, kHoles[0]);
    EXPECT_EQ(p.g.timed_mode, 4);
}

TEST(GrellinHoles, EelNestAttacksWhenLitUpToLevelFive) {
    Grellin p;
    EXPECT_EQ(visit(p, kHoles[1]), 50000u);
    EXPECT_EQ(p.text(), "EEL NEST - 50K");
    const char* values[5] = {"2,000,000", "4,000,000", "6,000,000", "8,000,000", "10,000,000"};
    for (int level = 1; level <= 6; ++level) {
        p.f.eel_nest_lit = 1;
        p.f.ramps_made = 1;
        const uint32_t paid = visit(p, kHoles[1]);
        const int shown = std::min(level, 5);
        EXPECT_EQ(paid, 2000000u * unsigned(shown)) << level;
        EXPECT_EQ(p.r.shown.appended, values[shown - 1]);
        EXPECT_EQ(p.r.shown.append_offset, 11288);
        EXPECT_EQ(p.f.eel_nest_lit, 0);
        EXPECT_EQ(p.f.ramps_made, 0);
        EXPECT_EQ(p.lamp(22), kLit);
    }
    EXPECT_EQ(p.f.eel_level, 5);
}

TEST(GrellinHoles, ReefLevelsThenTheTreasureRampIsLitAtEveryVisit) {
    Grellin p;
    const char* texts[6] = {"50,000", "100,000", "150,000", "200,000", "250,000", "300,000"};
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(visit(p, kHoles[2]), 50000u * unsigned(level));
        EXPECT_EQ(p.text(), texts[level - 1]);
    }
    for (int again = 0; again < 2; ++again) {
        p.f.treasure_ramp_lit = 0;
        EXPECT_EQ(visit(p, kHoles[2]), 300000u);
        EXPECT_EQ(p.text(), "LEFT RAMP TO COLLECT TREASURE");
        EXPECT_EQ(p.f.treasure_ramp_lit, 1);
        EXPECT_EQ(p.lamp(12), kBlinking);
    }
    // The reef's sound plays at once, higher with each level.
    Grellin q;
    q.f.reef_level = 3;
    Ball b = bench_ball(196, 150);
    q.hit(b, 0xDD);
    EXPECT_EQ(q.g.sound_now, 8);
    EXPECT_EQ(q.g.sample_rate, 11000);
}

TEST(GrellinHoles, FourHolesLightTheAirAndTheTanksPayMoreEachTime) {
    Grellin p;
    // Any order lights the air; the air pocket then fills the tanks. A running mode 4 keeps
    // the ship from starting modes and the holes from paying millions.
    start_timed_mode(p.g, 4, 0);
    for (int refill = 1; refill <= 3; ++refill) {
        for (int h : {3, 2, 0, 1}) visit(p, kHoles[h]);
        EXPECT_EQ(p.text(), "EEL NEST - 50K");  // "YOU NEED AIR" came at the eel nest's contact
        EXPECT_EQ(p.f.air_lit, 1) << refill;
        EXPECT_EQ(p.f.holes_visited, 0);
        EXPECT_EQ(p.lamp(14), kBlinking);
        EXPECT_EQ(p.lamp(15), kBlinking);
        EXPECT_EQ(visit(p, kHoles[3]), 5000000u * unsigned(refill));
        EXPECT_EQ(p.text(), "FILLING AIR TANKS");
        EXPECT_EQ(p.r.shown.append_offset, 11238);
        EXPECT_EQ(p.f.air_lit, 0);
        EXPECT_EQ(p.f.holes_visited, 0);
        EXPECT_EQ(p.lamp(14), kLit);
    }
    EXPECT_EQ(p.f.air_refills, 3);
    EXPECT_EQ(visit(p, kHoles[3]), 50000u);
    EXPECT_EQ(p.text(), "AIR TANKS ALREADY FULL");
}

TEST(GrellinHoles, AirPocketAwardsByModeAndSkippedAfterTheRightRamp) {
    struct Case {
        uint8_t mode;
        uint32_t paid;
        const char* text;
        int lamp;
    };
    for (Case c : {Case{8, 8000000, "REFILL OF AIR - 8M", 25}, Case{5, 10000000, "SHARK LEAVES - 10M", 23},
                   Case{1, 1000000, "", 0}}) {
        Grellin p;
        start_timed_mode(p.g, c.mode, 0);
        EXPECT_EQ(visit(p, kHoles[3]), c.paid) << int(c.mode);
        if (c.lamp) {
            EXPECT_EQ(p.text(), c.text);
            EXPECT_EQ(p.g.timed_mode, 0);
            EXPECT_EQ(p.f.mode_won[mode_won_index(c.mode)], 1);
            EXPECT_EQ(p.lamp(c.lamp), kUnlit);
        } else {
            EXPECT_EQ(p.g.timed_mode, 1);
        }
    }
    // A right ramp shot followed by the air pocket: no award for that visit.
    Grellin p;
    Ball r = bench_ball(200, 60, 0, 0, 1);
    p.hit(r, 0xDC);
    const uint32_t before = p.score();
    EXPECT_EQ(visit(p, kHoles[3]), 0u);
    EXPECT_EQ(p.r.air_award_skip, 0);
    EXPECT_EQ(p.score(), before);
    EXPECT_EQ(visit(p, kHoles[3]), 50000u);
}

// A tilted ball in the air pocket is held and ejected, nothing else; the other holes do not
// take a tilted ball at all.
TEST(GrellinHoles, ATiltedBallIsOnlyHeldAndEjectedByTheAirPocket) {
    Grellin p;
    p.g.tilted = 1;
    Ball b = bench_ball(160, 140, 30, 30);
    const int frames = p.frames_until_eject(b, 0xE0);
    EXPECT_EQ(frames, 69);
    EXPECT_EQ(b.x, 178);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.g.bonus_counts[kAirPockets], 0);
    EXPECT_EQ(p.f.holes_visited, 0);
    EXPECT_EQ(p.lamp(34), kLit);
    Ball s = bench_ball(240, 246, 30, 30);
    p.hit(s, 0xDA);
    EXPECT_EQ(s.override, 0);
    EXPECT_EQ(p.r.kickout_timer[kSunkenShipTimer].value, 0);
}

}  // namespace
