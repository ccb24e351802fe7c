// TEMLOW's player block and shared variables, and the blocks it runs inside the engine:
// frame, launch, drain and end-of-ball rules, the bumper hook and the speedometer.
#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "../engine/status_pictures.h"
#include "support.h"
#include "table_data/temlow_data.h"
#include "tables/temlow/temlow.h"

namespace {

using namespace tables::temlow;
using ttest::Ball;
using ttest::ball_at;
using ttest::Temlow;

// Checks the 116-byte player block: each named variable must be registered at its byte offset and
// start at its initial value, the tail stays zero, and each save area starts as a copy of the live
// block.
TEST(TemlowState, FieldsInOrderUnderTheirNamesWithTheirInitialValues) {
    Temlow t;
    EXPECT_EQ(definition().player_state_size, 116);
    struct Field {
        const char* name;
        size_t at;
        uint32_t initial;
    };
    const Field fields[] = {
        {"race_bits", 67, 0},        {"finish_line_lit", 68, 0}, {"finish_places", 69, 0},
        {"ball_one_locked", 71, 0},  {"mystery_value", 72, 10000000}, {"target_flags[0]", 76, 0},
        {"target_flags[5]", 81, 0},  {"MphMultiplier", 82, 1},   {"green_light_count", 84, 0},
        {"lock_lit", 85, 0},         {"blowout_hits", 86, 0},    {"jackpot_value", 88, 40000000},
        {"pit_level", 92, 0},        {"ramp_bits", 94, 0},       {"lap_bits", 95, 0},
        {"lap_count", 96, 0},        {"extra_ball_hits", 98, 0}, {"pit_level_ready", 100, 1},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(t.var(f.name), f.initial);
        const engine::VarRegistry::Entry* e = t.g.vars.find(f.name);
        // The registry entry must point into the live player block itself, so a value read or
        // written under the name is the byte at that offset.
        EXPECT_EQ(e->ptr, &t.g.PlayerState.bytes[f.at]);
    }
    // The rest of the block is zero, in every save area.
    for (size_t i = 101; i < 116; ++i) EXPECT_EQ(t.g.PlayerState.bytes[i], 0);
    // Only the first 116 bytes of each save area are compared, the size of the player block.
    for (const engine::PlayerStateBlock& p : t.g.PlayerSaveAreas)
        EXPECT_TRUE(std::equal(p.bytes.begin(), p.bytes.begin() + 116, t.g.PlayerState.bytes.begin()));
    // Shared variables.
    for (const char* name : {"measured_speed", "upper_kick_window", "jackpot_lit", "pit_stop_lit", "left_ramp_flag",
                             "kickout_timer[0]", "kickout_timer[2]", "bonus_counts[3]", "flash_lamp", "flash_countdown"})
        EXPECT_EQ(t.var(name), 0u) << name;
}

// Lamp states sit at indices 1-60 of the lamp list, and entry 61 must be 0xFF in both the lamp
// list and the attract lamps.
TEST(TemlowState, InitialLampsAndTheIntroLamps) {
    Temlow t;
    const uint8_t* l = t.g.PlayerState.lamp_list();
    for (int n = 1; n <= 60; ++n) {
        uint8_t want = 0;
        // The three ranges do not overlap; lamps 1, 2 and 47-60 are expected to be 0.
        if ((n >= 3 && n <= 5) || (n >= 7 && n <= 30) || n == 46) want = kLit;
        if (n == 6 || (n >= 36 && n <= 45)) want = kUnlit;
        if (n >= 31 && n <= 35) want = kBlinking;
        EXPECT_EQ(l[n], want) << "lamp " << n;
    }
    EXPECT_EQ(l[61], 0xFF);
    ASSERT_EQ(t.g.attract_lamps.size(), 62u);
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(t.g.attract_lamps[size_t(n)], (n >= 3 && n <= 21) || (n >= 28 && n <= 46) ? 3 : 0) << n;
    EXPECT_EQ(t.g.attract_lamps[61], 0xFF);
}

// Each frame_rules call lowers upper_kick_window by one and stops at zero: 2, then 1, then 0, and
// 0 again.
TEST(TemlowBlocks, FrameRulesCountTheUpperKickWindow) {
    Temlow t;
    t.g.upper_kick_window = 2;
    t.r.frame_rules(t.g);
    EXPECT_EQ(t.g.upper_kick_window, 1);
    t.r.frame_rules(t.g);
    t.r.frame_rules(t.g);
    EXPECT_EQ(t.g.upper_kick_window, 0);
}

// With slot 0 free, a ball in slot 1 at x 284, y 340 moves to slot 0 and keeps its position.
TEST(TemlowBlocks, ASecondBallInTheShooterLaneMovesToTheSlotThePlungerLaunches) {
    Temlow t;
    engine::BallSlotBlock& s = t.g.BallSlot;
    s.active[0] = 0;
    s.active[1] = 1;
    s.x[1] = 284, s.y[1] = 340;
    t.r.frame_rules(t.g);
    EXPECT_EQ(s.active[0], 1);
    EXPECT_EQ(s.active[1], 0);
    EXPECT_EQ(s.x[0], 284);
    EXPECT_EQ(s.y[0], 340);
    // Elsewhere on the table it keeps its slot.
    s.active[0] = 0;
    s.active[1] = 1;
    // At x 150 the same ball is not moved.
    s.x[1] = 150;
    t.r.frame_rules(t.g);
    EXPECT_EQ(s.active[0], 0);
    EXPECT_EQ(s.active[1], 1);
}

// launch_rules lights the five start lights 31-35, shows its message in the medium font and
// requests sound 6.
TEST(TemlowBlocks, LaunchLightsTheStartLightsAndTheRaceBegins) {
    Temlow t;
    t.r.launch_rules(t.g);
    for (int n = 31; n <= 35; ++n) EXPECT_EQ(t.lamp(n), kLit);
    EXPECT_EQ(t.r.shown.text, "THE RACE BEGINS!");
    EXPECT_EQ(t.r.shown.offset, 5120);
    EXPECT_EQ(t.r.shown.font, kMedium);
    EXPECT_EQ(t.g.sound_request, 6);
    // The definition carries no launch message, so the text checked above comes from launch_rules.
    EXPECT_EQ(definition().launch_message, nullptr);
    // The bonus cut short by the launch: the counts are zeroed.
    t.g.bonus_counts = {1, 2, 3, 4};
    t.r.bonus_cut_short(t.g);
    // Only the first and last counts are checked.
    EXPECT_EQ(t.g.bonus_counts[0] + t.g.bonus_counts[3], 0);
}

// Two balls in play with the jackpot lit; then one drains.
struct DrainCase {
    int drained;       // slot that drains
    bool jackpot_lit;  // the jackpot still lit
    bool moved;        // ball 1 moves into slot 0
};

// Three cases: slot 0 drains with the jackpot lit (ball 1 moves to slot 0), slot 1 drains with it
// lit (nothing moves), and slot 0 drains with it unlit (no move, timed mode kept).
TEST(TemlowBlocks, TheDrainWhileTheJackpotIsLitEndsItAndBallOneTakesSlotZero) {
    const DrainCase cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
    for (const DrainCase& c : cases) {
        SCOPED_TRACE(c.drained);
        Temlow t;
        engine::BallSlotBlock& s = t.g.BallSlot;
        for (int i = 0; i < 2; ++i) {
            s.active[i] = 1;
            s.level[i] = 1;
        }
        s.x[1] = 100, s.y[1] = 50, s.vx[1] = 7, s.vy[1] = -9, s.x_fraction[1] = 3, s.y_fraction[1] = 4;
        s.level[1] = 1;
        t.r.jackpot_lit = c.jackpot_lit;
        // Timed mode 1 with 30 seconds left: a drain with the jackpot lit must clear both, and a
        // drain with it unlit must leave them.
        t.g.timed_mode = 1, t.g.mode_seconds = 30, t.g.mode_tick = 5;
        // As the main loop drains it: inactive, then the table's drain rules.
        s.active[c.drained] = 0;
        s.y[c.drained] = 399;
        t.r.drain_rules(t.g, c.drained, false);
        EXPECT_EQ(t.r.jackpot_lit, 0);
        EXPECT_EQ(t.g.timed_mode, c.jackpot_lit ? 0 : 1);
        EXPECT_EQ(t.g.mode_seconds, c.jackpot_lit ? 0 : 30);
        // The level reset lands on the slot the ball left: slot 1 after a move, otherwise the
        // drained slot.
        EXPECT_EQ(s.level[c.moved ? 1 : c.drained], 0);
        if (c.moved) {
            EXPECT_EQ(s.active[0], 1);  // a ball stays in play: no serve, no end of ball
            EXPECT_EQ(s.active[1], 0);
            EXPECT_EQ(s.x[0], 100);
            EXPECT_EQ(s.y[0], 50);
            EXPECT_EQ(s.vx[0], 7);
            EXPECT_EQ(s.vy[0], -9);
            EXPECT_EQ(s.x_fraction[0], 3);
            EXPECT_EQ(s.y_fraction[0], 4);
            EXPECT_EQ(s.level[0], 1);
        } else {
            EXPECT_EQ(s.active[1 - c.drained], 1);
            EXPECT_EQ(s.active[c.drained], 0);
        }
    }
}

// Start clears the level of slots 0-2, ShootAgain lights lamp 46, and Finish sets the start lights
// 31-35 blinking.
TEST(TemlowBlocks, BallEndRules) {
    Temlow t;
    for (int s = 0; s < 3; ++s) t.g.BallSlot.level[s] = 1;
    t.r.ball_end_rules(t.g, engine::TableRules::BallEnd::Start);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(t.g.BallSlot.level[s], 0);
    t.r.ball_end_rules(t.g, engine::TableRules::BallEnd::ShootAgain);
    EXPECT_EQ(t.lamp(46), kLit);
    t.r.ball_end_rules(t.g, engine::TableRules::BallEnd::Finish);
    for (int n = 31; n <= 35; ++n) EXPECT_EQ(t.lamp(n), kBlinking);
    // The bonus is paid MphMultiplier times (the engine reads the multiplier word).
    t.f.MphMultiplier = 4;
    // The engine reads MphMultiplier from the player block, and with 4 set both the multiplier and
    // the factor come out as 4.
    EXPECT_EQ(engine::bonus_multiplier(t.g), 4);
    EXPECT_EQ(engine::bonus_factor(t.g), 4);
}

// A ball position and what one contact there must give: the lamp that flashes, its countdown, the
// sound, the score paid and the jackpot value afterwards.
struct HookCase {
    int x, y;
    int lamp;
    uint8_t count;
    uint16_t sound;
    uint32_t score;
    uint32_t jackpot;
};

TEST(TemlowBlocks, BumpersRaiseTheJackpotAndSlingshotsFlashTheirLamps) {
    // The first two cases (lamps 1 and 2) pay 50000 and raise the jackpot from 40000000 to
    // 41000000; the last two (lamps 47 and 48) pay 5000 with sound 2 and leave it unchanged.
    const HookCase cases[] = {
        {69, 150, 1, 3, 0, 50000, 41000000},  {70, 150, 2, 3, 0, 50000, 41000000},
        {144, 200, 47, 5, 2, 5000, 40000000}, {145, 300, 48, 5, 2, 5000, 40000000},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.lamp);
        Temlow t;
        t.g.BallSlot.x[0] = int16_t(c.x);
        t.g.BallSlot.y[0] = int16_t(c.y);
        // Every case passes colour 0xD1, so only the ball position sets the lamp, sound, score and
        // jackpot.
        t.r.bumper_contact(t.g, 0, 0xD1);
        EXPECT_EQ(t.g.bumper_cooldown, 3);
        // The kick strength is taken from TuningParams[2].
        EXPECT_EQ(t.g.bumper_kick, t.g.TuningParams[2]);
        EXPECT_EQ(t.lamp(c.lamp), kUnlit);
        EXPECT_EQ(t.var("flash_lamp"), uint32_t(c.lamp));
        EXPECT_EQ(t.var("flash_countdown"), c.count);
        EXPECT_EQ(t.g.sound_request, c.sound);
        EXPECT_EQ(t.score(), c.score);
        EXPECT_EQ(t.g.score_changed, 1);
        EXPECT_EQ(t.f.jackpot_value, c.jackpot);
        if (c.y < 200) {
            EXPECT_EQ(t.r.shown.text, "JACKPOT NOW AT");
            EXPECT_EQ(t.r.shown.offset, 3840);
            // The new jackpot value is appended as text at its own offset after the message.
            EXPECT_EQ(t.r.shown.appended, "   41000000");
            EXPECT_EQ(t.r.shown.append_offset, 7763);
        }
    }
    // Nothing while tilted.
    Temlow t;
    t.g.tilted = 1;
    t.g.BallSlot.y[0] = 100;
    t.r.bumper_contact(t.g, 0, 0xD1);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.g.bumper_cooldown, 0);
    EXPECT_EQ(t.f.jackpot_value, 40000000u);
}

// The speedometer draws the last three characters of the value's ten-place text, a blank
// as the blank sprite, into both pages.
TEST(TemlowSpeedometer, LastThreeCharactersAsDigitSpritesInBothPages) {
    struct Case {
        uint16_t value;
        const char* shown;
    };
    // Values over 999 keep their last three digits (1234 shows 234), and values under 100 are
    // padded with blanks (7 shows "  7").
    const Case cases[] = {{240, "240"}, {7, "  7"}, {0, "  0"}, {1234, "234"}, {65535, "535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Temlow t;
        display::init_video(t.g);
        // Eleven stand-in digit sprites: sprite k is filled with colour 100 + k.
        std::vector<display::PlanarSprite>& extra = t.g.VideoData.sprites.extra;
        extra.clear();
        for (int k = 0; k < 11; ++k) {
            display::PlanarSprite s;
            s.bytes_per_row = 3;
            s.rows = 14;
            // 3 bytes per row, times 4 planes, times 14 rows, filled with one colour.
            s.data.assign(3 * 4 * 14, uint8_t(100 + k));
            extra.push_back(s);
        }
        draw_speedometer(t.g, c.value);
        EXPECT_EQ(t.var("speedometer_shown"), c.value);
        for (int page = 0; page < 2; ++page)
            for (size_t i = 0; i < 3; ++i) {
                // Digit d expects colour 100 + d, and a blank expects colour 110, from sprite 10.
                const uint8_t want = uint8_t(100 + (c.shown[i] == ' ' ? 10 : c.shown[i] - '0'));
                // Samples the point (5, 7) inside each digit; x & 3 picks the plane and x / 4 the
                // byte in the 80-byte row, so x 13 reads plane 1, byte 3.
                const int x = kSpeedometerX[i] + 5, y = kSpeedometerY + 7;
                // Page 0 starts at 0x640 and page 1 at 0x8340.
                const uint16_t base = page == 0 ? 0x640 : 0x8340;
                EXPECT_EQ(t.g.m.vga().plane_byte(x & 3, uint16_t(base + y * 80 + x / 4)), want)
                    << "page " << page << " digit " << i;
            }
    }
}

// The status line shows the table's own digits in the strip (not in the top rows of the
// playfield page), and P its pit board at (64, 3).
TEST(TemlowStatusLine, OwnScoreDigitsInTheStripAndPausePicture) {
    // The shared check compares the drawn status pictures with TEMLOW's table data.
    rztest::expect_own_status_pictures(definition(), display::temlow_table_data());
}

}  // namespace
