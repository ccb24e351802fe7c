// QUORVEL's rules: lamps plotted into the map as targets, each handler by level, the target
// hook with the five-target bank, the ramps, the traps and holes, the gems and the final
// sequence.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::quorvel;
using gtest_quorvel::Ball;
using gtest_quorvel::bench_ball;
using gtest_quorvel::Quorvel;
using tables::shared::kLit;
using tables::shared::kUnlit;

// ---------------------------------------------------------------- plot_lamp

TEST(QuorvelLamps, LitLampsAreTargetsInTheMapAndUnlitOnesAreGone) {
    // before_lamps is called again after every lamp change because the map only follows the lamp
    // list when it is replotted. Lamp 3 starts lit, so its points already carry E1h.
    Quorvel p;
    p.r.before_lamps(p.g);
    EXPECT_EQ(p.map_at(233, 12), 0xE1);  // lamp 3 lit at the start
    EXPECT_EQ(p.map_at(236, 15), 0xE1);
    EXPECT_EQ(p.map_at(77, 96), 0x00);   // lamp 18 unlit
    // Swapping the two lamps and replotting moves the target. Lamp 18's points gain E1h and lamp
    // 3's drop to 00h, so an unlit target is cleared rather than left behind in the map.
    engine::set_lamp(p.g, 18, kLit);
    engine::set_lamp(p.g, 3, kUnlit);
    p.r.before_lamps(p.g);
    EXPECT_EQ(p.map_at(77, 96), 0xE1);
    EXPECT_EQ(p.map_at(233, 12), 0x00);
    // A blinking lamp's target comes and goes with the blink.
    for (uint8_t state : {3, 4, 5, 6}) {
        // States 3 and 5 are odd and show the target; 4 and 6 are even and clear it. So state % 2
        // picks the expected map value, and only the low bit of the state decides.
        p.g.PlayerState.lamp_list()[18] = state;
        p.r.before_lamps(p.g);
        EXPECT_EQ(p.map_at(78, 97), state % 2 ? 0xE1 : 0x00) << int(state);
    }
}

TEST(QuorvelLamps, ShapesAreOutlinesAndColourlessRecordsWriteNothing) {
    Quorvel p;
    engine::set_lamp(p.g, 30, kLit);  // bank target EBh, a 16 × 11 outline
    engine::set_lamp(p.g, 35, kLit);  // single target ECh, a 26 × 9 roofed plate and points inside
    p.r.before_lamps(p.g);
    // The points (116,174) and (131,184) are opposite corners of the 16 × 11 outline: 116 + 15 =
    // 131 and 174 + 10 = 184. (120,178) lies inside and stays 00h.
    EXPECT_EQ(p.map_at(116, 174), 0xEB);
    EXPECT_EQ(p.map_at(131, 184), 0xEB);
    EXPECT_EQ(p.map_at(120, 178), 0x00);
    // Lamp 35's plate starts at (84,175). Offsets 13,4 and 25,8 are a middle point and the far
    // corner of its 26 × 9 plate (26 − 1 = 25, 9 − 1 = 8).
    EXPECT_EQ(p.map_at(84 + 13, 175 + 4), 0xEC);
    EXPECT_EQ(p.map_at(84 + 25, 175 + 8), 0xEC);
    // The counts pin the offset list of each shape number, so any change to the shape tables shows
    // up here first.
    EXPECT_EQ(lamp_shape(1).size(), 67u);
    EXPECT_EQ(lamp_shape(2).size(), 50u);
    EXPECT_EQ(lamp_shape(0).size(), 16u);
    EXPECT_EQ(lamp_shape(9).size(), 16u);  // shapes above 5 are 5
    // The repulsor's lamp has no map points: the picture under it stays.
    const uint8_t under = p.map_at(154, 272);
    for (uint8_t s : {kLit, kUnlit}) {
        engine::set_lamp(p.g, 44, s);
        p.r.before_lamps(p.g);
        EXPECT_EQ(p.map_at(154, 272), under);
    }
    // Numbers 61 and 0 lie outside the lamp list. The test has no expectation for them and needs
    // only that these calls return.
    plot_lamp(p.g, 61);  // not a lamp
    plot_lamp(p.g, 0);
}

TEST(QuorvelLamps, EveryRecordLiesOnTheMapAndNoTwoFootprintsMeet) {
    // There is one owner slot per point of a 320 × 400 map. A footprint point is y·320 + x plus
    // each shape offset, so a point claimed twice names both lamps.
    std::vector<int> owner(320 * 400, 0);
    for (size_t n = 0; n < LampRecords.size(); ++n) {
        const LampRecord& r = LampRecords[n];
        // Records with colour 0 write nothing into the map, so they can neither overlap nor fall
        // off it.
        if (r.colour == 0) continue;
        for (uint32_t d : lamp_shape(r.shape)) {
            const uint32_t at = uint32_t(r.y) * 320 + r.x + d;
            // ASSERT rather than EXPECT, because a point past the map would index owner out of
            // range on the next line.
            ASSERT_LT(at, 320u * 400u) << "lamp " << n + 1;
            EXPECT_EQ(owner[at], 0) << "lamps " << owner[at] << " and " << n + 1;
            owner[at] = int(n + 1);
        }
    }
}

// ---------------------------------------------------------------- the level targets (E1h)

TEST(QuorvelLevelOne, ThreeGemsThenShoesOrTheScroll) {
    Quorvel p;
    p.at(226, 10, 0xE1);
    // The first red gem pays 60000, and the three gem steps together reach 180000.
    EXPECT_EQ(p.score(), 60000u);
    EXPECT_EQ(p.text(), "RED GEM");
    EXPECT_EQ(p.r.shown.effect, 9);
    EXPECT_EQ(p.lamp(18), kLit);
    EXPECT_EQ(p.lamp(3), kUnlit);
    EXPECT_EQ(p.f.level_one_step, 1);
    EXPECT_EQ(p.g.element_cooldown, 5);
    // The gem shot also starts one rising pitch sweep and sets the sample rate to 8000.
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    EXPECT_EQ(p.g.sample_rate, 8000);
    p.at(70, 90, 0xE1);
    EXPECT_EQ(p.lamp(42), kLit);
    EXPECT_EQ(p.lamp(28), kLit);
    EXPECT_EQ(p.lamp(18), kUnlit);
    p.at(50, 60, 0xE1);
    EXPECT_EQ(p.text(), "SHOOT SHOES TO ADVANCE");
    EXPECT_EQ(p.g.element_cooldown, 1);
    EXPECT_EQ(p.lamp(58), kLit);
    EXPECT_EQ(p.lamp(20), kLit);
    EXPECT_EQ(p.lamp(42), kUnlit);
    EXPECT_EQ(p.score(), 180000u);
    // The scroll (above row 200) pays 1M and keeps the step.
    p.at(225, 100, 0xE1);
    EXPECT_EQ(p.text(), "MYSTIC SCROLL-1M");
    // 1180000 is the 180000 from the three gem steps plus the scroll's 1000000.
    EXPECT_EQ(p.score(), 1180000u);
    EXPECT_EQ(p.lamp(20), kUnlit);
    EXPECT_EQ(p.f.level_one_step, 3);
    // The shoes complete the level.
    p.at(210, 300, 0xE1);
    EXPECT_EQ(p.text(), "LEVEL 1 COMPLETE");
    // Subtracting the earlier 1180000 leaves 3000000 paid for completing level 1.
    EXPECT_EQ(p.score(), 4180000u);
    EXPECT_EQ(p.f.current_level, 2);
    EXPECT_EQ(p.f.palette_speed, 3);
    EXPECT_EQ(p.f.level_one_step, 100);
    for (int n : {30, 31, 32, 33, 34, 53}) EXPECT_EQ(p.lamp(n), kLit) << n;
    for (int n : {20, 58, 52, 35, 36, 38, 40}) EXPECT_EQ(p.lamp(n), kUnlit) << n;
    // The cycling buffer already holds level 2's wave (LevelPalette[1] shifted right by 2), so
    // completing a level reloads the palette at once.
    EXPECT_EQ(p.r.cycling_buffer[0], LevelPalette[1][0] >> 2);
}

TEST(QuorvelLevelTargets, GoldBearOnLevelTwoAndTheCycleOfLevelFive) {
    Quorvel p;
    p.level(2);
    p.at(170, 95, 0xE1);
    EXPECT_EQ(p.text(), "GOLD BEAR 3M");
    EXPECT_EQ(p.score(), 3000000u);
    EXPECT_EQ(p.lamp(19), kUnlit);
    p.level(5);
    // Level 5 moves one lit lamp round 18, 42, 3. Shot i lights on[i % 3] and puts out off[i % 3];
    // for example, shot 0 lights 18 and puts out 3, and the pattern repeats every three shots.
    const int on[3] = {18, 42, 3}, off[3] = {3, 18, 42};
    for (int i = 0; i < 6; ++i) {
        const uint32_t before = p.score();
        const uint16_t messages = uint16_t(p.r.shown.count);
        p.at(100, 100, 0xE1);
        EXPECT_EQ(p.score() - before, 1000000u);
        EXPECT_EQ(p.r.shown.count, messages);  // no message on level 5
        EXPECT_EQ(p.lamp(on[i % 3]), kLit);
        EXPECT_EQ(p.lamp(off[i % 3]), kUnlit);
        // Shots 0 and 3 play at 9000 and the others at 6000, so the sound also follows the
        // three-step cycle.
        EXPECT_EQ(p.g.sample_rate, i % 3 == 0 ? 9000 : 6000);
    }
    // Six shots are two whole turns of three, so level_five_step ends back at 0.
    EXPECT_EQ(p.f.level_five_step, 0);
}

TEST(QuorvelLevelThree, NineStepsThroughMinesPitSpringAndGems) {
    Quorvel p;
    p.level(3);
    p.f.level_three_step = 0;
    struct Step {
        std::vector<int> on, off;
    };
    // Each row lists the lamps lit and put out after step i + 1. Lamp 24, for example, is lit at
    // step 2, out at step 3, lit again at step 5 and out at step 6, so each step is checked only
    // against its own row.
    const Step steps[9] = {
        {{5, 45}, {4}},
        {{6, 24, 41, 1}, {5, 45}},
        {{7, 28, 49}, {6, 24, 1}},
        {{8}, {7, 28}},
        {{9, 41, 24, 14}, {8}},
        {{10, 15}, {9, 24}},
        {{11, 12}, {10, 14}},
        {{22, 21, 29, 30}, {11}},
        {{55, 50, 44, 23, 22, 17}, {29, 30, 41, 12, 3, 21, 15, 14, 49, 24, 54}},
    };
    for (int i = 0; i < 9; ++i) {
        p.at(100, 100, 0xE1);
        EXPECT_EQ(p.f.level_three_step, i + 1);
        for (int n : steps[i].on) EXPECT_EQ(p.lamp(n), kLit) << "step " << i + 1 << " lamp " << n;
        for (int n : steps[i].off) EXPECT_EQ(p.lamp(n), kUnlit) << "step " << i + 1 << " lamp " << n;
        // Steps 1–7 ask for the next target. The eighth step's text is not checked, and the ninth
        // shows LEVEL 3 COMPLETE with a cooldown of 20 instead of 2.
        if (i < 7) { EXPECT_EQ(p.text(), "SHOOT NEXT TARGET"); }
        if (i < 8) { EXPECT_EQ(p.g.element_cooldown, 2); }
    }
    EXPECT_EQ(p.text(), "LEVEL 3 COMPLETE");
    EXPECT_EQ(p.f.current_level, 4);
    EXPECT_EQ(p.f.palette_speed, 1);
    EXPECT_EQ(p.g.element_cooldown, 20);
    EXPECT_EQ(p.r.repulsor_on, 1);
    // None of the nine steps pays anything: the score stays at 0 through the whole level.
    EXPECT_EQ(p.score(), 0u);
}

TEST(QuorvelLevelFour, TheChainLightsTheFinalHoleAndTenHitsGiveAGem) {
    Quorvel p;
    p.level(4);
    p.f.level_four_count = 0;  // after the teddy
    const char* texts[3] = {"THE QUORVEL IS CLOSE", "THE QUORVEL IS CLOSE", "LOCK THE BALL!!!"};
    const int lit[3] = {26, 39, 43};
    for (int i = 0; i < 3; ++i) {
        p.at(100, 100, 0xE1);
        EXPECT_EQ(p.text(), texts[i]);
        EXPECT_EQ(p.lamp(lit[i]), kLit);
        // The first three hits pay 3M each, 3M × (i + 1) in total. The third lights the final
        // hole, lamp 43.
        EXPECT_EQ(p.score(), 3000000u * uint32_t(i + 1));
    }
    // Hits 4 to 10 add nothing: the score stays at 9M while level_four_count climbs to 10.
    for (int i = 4; i <= 10; ++i) p.at(100, 100, 0xE1);
    EXPECT_EQ(p.score(), 9000000u);
    EXPECT_EQ(p.f.level_four_count, 10);
    // The eleventh hit, with the count at 10, is the level-four gem. It sets bit 02h in gem_flags
    // and puts lamp 22 out.
    p.at(100, 100, 0xE1);
    EXPECT_EQ(p.text(), "SHOOT ALL GEMS");
    EXPECT_EQ(p.f.gem_flags, 0x02);
    EXPECT_EQ(p.lamp(22), kUnlit);
}

// ---------------------------------------------------------------- the target hook

TEST(QuorvelTargets, TheBankOnLevelTwoComesBackThreeTimes) {
    Quorvel p;
    p.level(2);
    tables::shared::set_lamps(p.g, 30, 34, kLit);
    for (int bank = 1; bank <= 3; ++bank) {
        for (int t = 0; t < 5; ++t) {
            const uint32_t before = p.score();
            // Colour EBh + t is the t-th bank target, lamp 30 + t. Every bank contact sets a kick
            // and a cooldown of 2 and marks the score changed.
            p.touch(uint8_t(0xEB + t));
            EXPECT_EQ(p.g.bumper_kick, 2);
            EXPECT_EQ(p.g.bumper_cooldown, 2);
            EXPECT_EQ(p.g.score_changed, 1);
            // The first four targets pay 200000 each and the fifth 1200000, so one bank is worth
            // 2000000 and the three banks 6000000.
            EXPECT_EQ(p.score() - before, t < 4 ? 200000u : 1200000u);
            if (t < 4) { EXPECT_EQ(p.lamp(30 + t), kUnlit); }
        }
        EXPECT_EQ(p.lamp(30), kLit);  // the bank is back
        EXPECT_EQ(p.f.bank_flags[0], 0);
        // The first bank lights 13 and 19, the second lights 27 and 49, and the third ends the
        // round: it lights gem 17 and repulsor lamp 44, and bank_count reads 10.
        if (bank == 1) {
            EXPECT_EQ(p.lamp(13), kLit);
            EXPECT_EQ(p.lamp(19), kLit);
            EXPECT_EQ(p.text(), "SHOOT TARGETS AGAIN");
        } else if (bank == 2) {
            EXPECT_EQ(p.lamp(27), kLit);
            EXPECT_EQ(p.lamp(49), kLit);
        }
    }
    EXPECT_EQ(p.text(), "SHOOT GEM TO ADVANCE LEVEL");
    EXPECT_EQ(p.lamp(44), kLit);
    EXPECT_EQ(p.lamp(17), kLit);
    EXPECT_EQ(p.r.repulsor_on, 1);
    EXPECT_EQ(p.f.bank_count, 10);
    EXPECT_EQ(p.f.level_three_step, 0);
}

TEST(QuorvelTargets, SingleTargetsOnOtherLevelsAndNothingWhileTilted) {
    struct Case {
        uint8_t colour;
        int lamp;
        uint32_t points;
    };
    // Off level 2, each of EBh–EFh is a single target. Four of them pay 100000 and EFh (lamp 40)
    // pays 200000, and the kick comes from TuningParams[2] instead of the bank's 2.
    const Case cases[] = {{0xEB, 30, 100000}, {0xEC, 35, 100000}, {0xED, 36, 100000}, {0xEE, 38, 100000},
                          {0xEF, 40, 200000}};
    for (int lv : {1, 3, 4, 5}) {
        for (const Case& c : cases) {
            Quorvel p;
            p.level(lv);
            engine::set_lamp(p.g, c.lamp, kLit);
            p.touch(c.colour);
            EXPECT_EQ(p.score(), c.points);
            EXPECT_EQ(p.lamp(c.lamp), kUnlit);
            EXPECT_EQ(p.g.bumper_kick, p.g.TuningParams[2]);
            EXPECT_EQ(p.g.sound_request, 0);
        }
    }
    Quorvel p;
    p.g.tilted = 1;
    // Tilted, the hook neither pays nor sets a bumper cooldown.
    p.touch(0xEF);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.g.bumper_cooldown, 0);
}

// ---------------------------------------------------------------- the ramps (E2h)

TEST(QuorvelRamps, FourRampsByPositionAndTheirValuesGrowByLevel) {
    struct Case {
        int x, y, level;
        uint8_t path;
        const char* text;
        uint32_t value;
    };
    // The rows pin the borders between the mouths: at x 205, row 41 is ALPHA and row 42 is BETA;
    // at x 250, row 50 is DELTA and row 51 is GAMMA. In these rows the value is base × (2·level −
    // 1); for example, GAMMA's 200000 becomes 600000 on level 2 and 1800000 on level 5.
    const Case cases[] = {
        {110, 20, 1, 1, "ALPHA RAMP", 50000},   {205, 41, 1, 1, "ALPHA RAMP", 50000},
        {150, 120, 1, 2, "BETA RAMP", 100000},  {205, 42, 2, 2, "BETA RAMP", 300000},
        {206, 10, 1, 3, "DELTA RAMP", 150000},  {250, 50, 3, 3, "DELTA RAMP", 750000},
        {250, 51, 1, 4, "GAMMA RAMP", 200000},  {250, 110, 2, 4, "GAMMA RAMP", 600000},
        {250, 150, 5, 4, "GAMMA RAMP", 1800000},
    };
    for (const Case& c : cases) {
        Quorvel p;
        p.level(c.level);
        p.at(c.x, c.y, 0xE2);
        EXPECT_EQ(p.r.ride_path, c.path) << c.text;
        EXPECT_EQ(p.r.ride_countdown, 10);
        EXPECT_EQ(p.g.element_cooldown, 6);
        EXPECT_EQ(p.text(), c.text);
        // Whatever the ramp, its name shows at offset 9600 with the appended text at 14786.
        EXPECT_EQ(p.r.shown.offset, 9600);
        EXPECT_EQ(p.r.shown.append_offset, 14786);
        EXPECT_EQ(p.score(), c.value) << c.text;
    }
}

TEST(QuorvelRamps, EdgesLowerEntriesMessagesAndTheTilt) {
    {  // at x 290 or more the ride starts after one frame
        Quorvel p;
        p.at(290, 100, 0xE2);
        EXPECT_EQ(p.r.ride_countdown, 1);
    }
    {  // below row 150: only the cooldown (and the countdown)
        Quorvel p;
        p.at(100, 151, 0xE2);
        EXPECT_EQ(p.g.element_cooldown, 15);
        EXPECT_EQ(p.score(), 0u);
        EXPECT_EQ(p.r.ride_countdown, 10);
    }
    {  // back over a mouth (or into the next one) before the ride starts: paid once, and
       // the ride of the first mouth starts when its countdown ends
        Quorvel p;
        p.at(110, 22, 0xE2);
        ASSERT_EQ(p.score(), 50000u);
        for (int f = 0; f < 7; ++f) --p.r.ride_countdown;
        // The cooldown is cleared by hand before each revisit so that the handler runs at all.
        // Seven decrements leave 10 − 7 = 3 on the countdown, which proves neither revisit
        // restarted it.
        p.g.element_cooldown = 0;
        p.at(110, 22, 0xE2);
        p.g.element_cooldown = 0;
        p.at(263, 22, 0xE2);
        EXPECT_EQ(p.score(), 50000u);
        EXPECT_EQ(p.r.ride_path, 1);
        EXPECT_EQ(p.r.ride_countdown, 3);
    }
    {  // a shot while a message runs scores silently
        Quorvel p;
        p.g.dmd_frame = 3;
        const uint32_t shown = p.r.shown.count;
        p.at(250, 100, 0xE2);
        // GAMMA's 200000 is still paid while the message count stays where it was.
        EXPECT_EQ(p.score(), 200000u);
        EXPECT_EQ(p.r.shown.count, shown);
    }
    {  // tilted: the ride runs, but nothing is paid or shown
        Quorvel p;
        p.g.tilted = 1;
        Ball b = bench_ball(250, 100);
        p.hit(b, 0xE2);
        // Even tilted, the GAMMA ride is armed with the full countdown of 10.
        EXPECT_EQ(p.r.ride_countdown, 10);
        EXPECT_EQ(p.r.ride_path, 4);
        EXPECT_EQ(p.score(), 0u);
        EXPECT_EQ(p.r.shown.count, 0u);
    }
}

// ---------------------------------------------------------------- mines, lock, pit, spring

TEST(QuorvelTraps, AMineDestroysTheBallOnLevelsOneAndThree) {
    for (int lv : {1, 3}) {
        Quorvel p;
        p.level(lv);
        Ball b = bench_ball(40, 140, 50, -80);
        p.hit(b, 0xE3);
        EXPECT_EQ(p.text(), "DESTROYED BY A MINE");
        EXPECT_EQ(p.r.shown.offset, 6400);
        // On levels 1 and 3 the mine stops the ball dead and sets wall_colour_bottom to FFh, as
        // the other lost balls in these tests do.
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(p.g.scan_bands[0].ignored_top, 1);
        EXPECT_EQ(p.g.scan_bands[0].overlay_top, 0xFF);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xFF);
        for (int n : {28, 29, 45, 46}) EXPECT_EQ(p.lamp(n), kUnlit);
    }
    for (int lv : {4, 5}) {
        Quorvel p;
        p.level(lv);
        p.at(40, 140, 0xE3);
        // On levels 4 and 5 a mine contact only sets a cooldown of 5, and the bottom wall colour
        // keeps its EBh.
        EXPECT_EQ(p.g.element_cooldown, 5);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
    }
}

TEST(QuorvelTraps, TheLockHoldsThenDropsTheBallForAFreeDrain) {
    Quorvel p;
    p.level(2);
    Ball b = bench_ball(240, 40);
    p.frame(b, 0xE3);
    // The first frame on the lock lights lamp 59 and requests sound 0Bh; the fifth shows BALL
    // LOCKED.
    EXPECT_EQ(p.lamp(59), kLit);
    EXPECT_EQ(p.g.sound_request, 0x0B);
    for (int i = 0; i < 4; ++i) p.frame(b, 0xE3);
    EXPECT_EQ(p.text(), "BALL LOCKED");
    EXPECT_EQ(p.r.shown.offset, 25600);
    int frames = 5;
    // The 200 cap keeps the loop finite. The flag is set at frame 69, counting the five frames
    // above.
    while (p.r.free_drain == 0 && frames < 200) {
        p.frame(b, 0xE3);
        ++frames;
    }
    EXPECT_EQ(frames, 69);
    EXPECT_EQ(p.f.locked_balls, 1);
    EXPECT_EQ(p.lamp(13), kUnlit);
    EXPECT_EQ(p.lamp(59), kUnlit);
    EXPECT_EQ(p.g.wall_colour_bottom, 0xFF);
    // Its drain is free: the thresholds come back and no serve countdown is set.
    EXPECT_TRUE(p.r.drain_is_free(p.g));
    EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
    EXPECT_EQ(p.r.free_drain, 0);
    EXPECT_FALSE(p.r.drain_is_free(p.g));
}

TEST(QuorvelTraps, TheSpikedPitTakesTheBall) {
    Quorvel p;
    p.level(3);
    Ball b = bench_ball(225, 130);
    // The pit follows the lock's timing: lamp 60 and sound 0Dh on the first frame, the text on the
    // fifth, and after 1 + 4 + 64 = 69 frames the ball is gone and its timer is back at 0.
    p.frame(b, 0xE7);
    EXPECT_EQ(p.lamp(60), kLit);
    EXPECT_EQ(p.g.sound_request, 0x0D);
    for (int i = 0; i < 4; ++i) p.frame(b, 0xE7);
    EXPECT_EQ(p.text(), "BALL LOST IN SPIKED PIT");
    for (int i = 5; i < 69; ++i) p.frame(b, 0xE7);
    EXPECT_EQ(p.lamp(24), kUnlit);
    EXPECT_EQ(p.lamp(60), kUnlit);
    EXPECT_EQ(p.g.wall_colour_bottom, 0xFF);
    EXPECT_EQ(p.r.kickout_timer[kSpikedPitTimer].value, 0);
}

TEST(QuorvelSpring, HoldsASlowBallPaysAndThrowsItIntoTheChute) {
    {
        Quorvel p;
        p.level(3);
        // A downward speed of 11 is too fast to hold. Only the cooldown of 15 is set and the
        // spring timer stays at 0, whereas a speed of 10 below is held.
        Ball b = bench_ball(285, 75, 0, 11);
        p.hit(b, 0xE8);
        EXPECT_EQ(p.g.element_cooldown, 15);
        EXPECT_EQ(p.r.kickout_timer[kSpringTimer].value, 0);
    }
    Quorvel p;
    p.level(3);
    Ball b = bench_ball(285, 75, 0, 10);
    // After 39 frames the spring has paid 15M and thrown the ball from (297,85), moving 100 right
    // and 400 down, with sound 6.
    const int n = p.frames_until_eject(b, 0xE8);
    EXPECT_EQ(n, 39);
    EXPECT_EQ(p.score(), 15000000u);
    EXPECT_EQ(p.text(), "SPRING - 15M");
    EXPECT_EQ(b.x, 297);
    EXPECT_EQ(b.y, 85);
    EXPECT_EQ(b.vx, 100);
    EXPECT_EQ(b.vy, 400);
    EXPECT_EQ(p.g.sound_request, 6);
    EXPECT_EQ(p.lamp(14), kUnlit);
    EXPECT_EQ(p.lamp(56), kUnlit);
}

TEST(QuorvelSpring, TheTeddyOnOtherLevels) {
    Quorvel p;
    p.level(4);
    p.r.repulsor_on = 1;
    // On level 4, E8h is the teddy. It sets repulsor_on to 2, which force_fields treats as off,
    // and restarts level_four_count at 0.
    p.at(16, 80, 0xE8);
    EXPECT_EQ(p.text(), "TEDDY WAS RUN OVER 15M");
    EXPECT_EQ(p.score(), 15000000u);
    EXPECT_EQ(p.lamp(16), kUnlit);
    EXPECT_EQ(p.lamp(44), kUnlit);
    EXPECT_EQ(p.lamp(25), kLit);
    EXPECT_EQ(p.r.repulsor_on, 2);
    EXPECT_EQ(p.f.level_four_count, 0);
}

// ---------------------------------------------------------------- gems, lolly pop, ouch

TEST(QuorvelGems, FourGemsThenNowShootTeddy) {
    Quorvel p;
    p.level(4);
    p.at(124, 85, 0xE6);   // level-two gem
    // The gem bits are 01h for level two, 08h for level three and 04h for hand-and-brains. 0x0D is
    // all three, and together they pay 15M.
    EXPECT_EQ(p.f.gem_flags, 0x01);
    p.at(236, 340, 0xE9);  // level-three gem
    EXPECT_EQ(p.f.gem_flags, 0x09);
    p.at(290, 110, 0xEA);  // the hand-and-brains gem (above row 250)
    EXPECT_EQ(p.f.gem_flags, 0x0D);
    EXPECT_EQ(p.text(), "SHOOT ALL GEMS");
    EXPECT_EQ(p.score(), 15000000u);
    p.f.level_four_count = 10;
    const uint32_t before = p.r.shown.count;
    // With level_four_count at 10, the E1h hit is the level-four gem, which completes the set. Two
    // messages follow, the last being NOW SHOOT TEDDY, and gem_flags is cleared.
    p.at(25, 110, 0xE1);  // the level-four gem; the common exit follows
    EXPECT_EQ(p.r.shown.count, before + 2);
    EXPECT_EQ(p.text(), "NOW SHOOT TEDDY");
    EXPECT_EQ(p.f.gem_flags, 0);
    EXPECT_EQ(p.lamp(16), kLit);
}

TEST(QuorvelGems, LevelTwoGemCompletesTheLevelAndLevelThreeTargets) {
    Quorvel p;
    p.level(2);
    p.r.repulsor_on = 1;
    p.at(124, 85, 0xE6);
    EXPECT_EQ(p.text(), "LEVEL 2 COMPLETE");
    EXPECT_EQ(p.score(), 10000000u);
    EXPECT_EQ(p.f.current_level, 3);
    EXPECT_EQ(p.f.palette_speed, 2);
    EXPECT_EQ(p.r.repulsor_on, 0);
    EXPECT_EQ(p.lamp(54), kLit);
    EXPECT_EQ(p.lamp(4), kLit);
    EXPECT_EQ(p.lamp(53), kUnlit);
    p.at(160, 60, 0xE9);
    EXPECT_EQ(p.text(), "2,000,000");
    p.at(200, 40, 0xEA);
    EXPECT_EQ(p.text(), "BRAINS!! - 12M");
    EXPECT_EQ(p.lamp(12), kUnlit);
    p.at(130, 110, 0xEA);
    EXPECT_EQ(p.text(), "A HAND FOR 12M");
    EXPECT_EQ(p.lamp(21), kUnlit);
    // The running score is 10M for the level, plus 2M for the level-three gem, plus 12M each for
    // brains and hand, making 36M. Ouch then adds 5M for 41M.
    EXPECT_EQ(p.score(), 36000000u);
    p.at(10, 310, 0xE5);
    EXPECT_EQ(p.text(), "OUCH - 5,000,000");
    EXPECT_EQ(p.score(), 41000000u);
}

TEST(QuorvelGems, LollyPopOnLevelTwoGravityElsewhere) {
    Quorvel p;
    p.level(2);
    p.at(280, 140, 0xE4);
    EXPECT_EQ(p.text(), "LOLLY POP 2M");
    EXPECT_EQ(p.score(), 2000000u);
    EXPECT_EQ(p.lamp(27), kUnlit);
    p.level(3);
    const uint16_t g0 = p.g.gravity();
    for (int i = 1; i <= 3; ++i) {
        p.at(95, 12, 0xE4);
        EXPECT_EQ(p.text(), "GRAVITY INCREASED");
        // Each E4h hit on level 3 raises gravity by one, so the third hit leaves it at g0 + 3,
        // while the score stays at the lolly pop's 2M.
        EXPECT_EQ(p.g.gravity(), g0 + i);
    }
    p.level(4);
    p.at(10, 310, 0xE5);  // ouch does nothing on level 4
    EXPECT_EQ(p.g.element_cooldown, 15);
    EXPECT_EQ(p.score(), 2000000u);
}

// ---------------------------------------------------------------- the final sequence

TEST(QuorvelFinal, FiveHundredFramesOneSuperJackpotThenLevelFive) {
    Quorvel p;
    p.level(4);
    engine::set_lamp(p.g, 43, kLit);
    Ball b = bench_ball(58, 271);
    // The cap of 600 leaves room for the 500-frame sequence. The ball is held at (58,271) and
    // released with vy 50 on level 5, with the overlay hidden again.
    const int n = p.frames_until_eject(b, 0xEA, 600);
    EXPECT_EQ(n, 497);  // 500 frames, three of them counted twice
    EXPECT_EQ(p.score(), 100000000u);
    EXPECT_EQ(p.text(), "FINAL BONUS ROUND BEGINS");
    EXPECT_EQ(b.x, 58);
    EXPECT_EQ(b.y, 271);
    EXPECT_EQ(b.vy, 50);
    EXPECT_EQ(p.f.current_level, 5);
    EXPECT_EQ(p.lamp(43), kUnlit);
    EXPECT_EQ(p.lamp(3), kLit);
    EXPECT_EQ(p.lamp(51), kLit);
    EXPECT_FALSE(p.r.overlay_shown);
    EXPECT_EQ(p.g.element_cooldown, 25);
}

TEST(QuorvelFinal, ItsMessagesInTurn) {
    Quorvel p;
    p.level(4);
    Ball b = bench_ball(58, 271);
    std::vector<std::string> seen;
    // The loop stops once the ball is overridden and given a speed, that is, released. seen keeps
    // each text once in order, starting with the empty text shown before the first message.
    for (int i = 0; i < 500 && !(b.override && b.vy); ++i) {
        p.frame(b, 0xEA);
        if (seen.empty() || seen.back() != p.text()) seen.push_back(p.text());
        // overlay_shown must be true while THE QUORVEL HAS COME is up; the previous test checks
        // that it is false after the release.
        if (p.text() == "THE QUORVEL HAS COME") { EXPECT_TRUE(p.r.overlay_shown); }
    }
    const std::vector<std::string> want = {"", "THE QUORVEL HAS COME", "SUPER JACKPOT AWARDED- 100M",
                                           "FINAL BONUS ROUND BEGINS"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(p.lamp(57), kLit);
}

}  // namespace
