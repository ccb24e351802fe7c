// The player state and the table's blocks inside the engine: the named fields, the initial
// lamps, the launch, the drain, the end of the ball, the tally's lines, factors and end.
#include <gtest/gtest.h>

#include "engine/end_of_ball.h"
#include "support.h"

namespace {

using namespace tables::vorlan;
using vtest::Vorlan;

TEST(VorlanState, RuleFieldsAreNamedVariablesInTheirOrder) {
    Vorlan v;
    // Each row gives a field's name, a value, its offset in the player state and its size. The
    // offsets follow one another without gaps: jackpot_value at 80 takes four bytes, so
    // abyss_accessible sits at 84.
    const rztest::FieldAt cases[] = {
        {"lock_lit", 1, 67, 1},
        {"bullseye_flags[2]", 1, 70, 1},
        {"multiplier_lane_flags[3]", 1, 74, 1},
        {"bonus_multiplier", 7, 75, 2},
        {"planet_index", 4, 77, 2},
        {"outlane_extra_ball_lit", 3, 79, 1},
        {"jackpot_value", 30000000, 80, 4},
        {"abyss_accessible", 1, 84, 1},
        {"lane_change_latch", 1, 85, 1},
        {"locks_made", 3, 86, 1},
        {"abyss_letters", 4, 87, 2},
        {"flyby_million_permanent", 1, 89, 2},
        {"comet_mode", 1, 91, 1},
        {"jackpot_lit", 1, 92, 2},
        {"hyperspace_jackpot_lit", 1, 94, 2},
        {"super_jackpot_lit", 1, 96, 2},
        {"multiplier_advance_lit", 1, 98, 2},
        {"asteroid_letters", 7, 100, 2},
        {"lower_lock_level", 3, 102, 2},
        {"multiball_ready", 1, 104, 2},
        {"hyperspace_bonus_lit", 1, 106, 2},
    };
    ASSERT_NO_FATAL_FAILURE(rztest::expect_fields_in_player_state(v.g, cases));
    // These fields are checked only as settable by name; no offset in the player state is checked
    // for them.
    rztest::expect_settable(v.g, {"ten_million_window", "planet_advance_window", "flyby_million_window",
                                  "hyperspace_bonus_counter", "kickout_timer[0]", "kickout_timer[2]",
                                  "bonus_counts[2]"});
    EXPECT_EQ(v.r.planet_advance_window, 1);
}

TEST(VorlanState, InitialLampsAndFieldsInEverySaveArea) {
    Vorlan v('4');
    for (size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        engine::PlayerStateBlock& b = v.g.PlayerSaveAreas[p];
        // In every save area of a four-player game, lamps 16, 22, 41, 51 and 54 blink, the rest up
        // to 57 are unlit, 58 to 60 are 0, and entry 61 holds 0xFF.
        for (int n = 1; n <= 60; ++n) {
            const bool blinking = n == 16 || n == 22 || n == 41 || n == 51 || n == 54;
            EXPECT_EQ(b.lamp_list()[n], n >= 58 ? 0 : blinking ? kBlinking : kUnlit) << n;
        }
        EXPECT_EQ(b.lamp_list()[61], 0xFF);
        PlayerFields f(b);
        EXPECT_EQ(f.bonus_multiplier, 1);
        EXPECT_EQ(f.jackpot_value, 30000000u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.multiplier_lane_flags[i], 2);
        EXPECT_EQ(f.lock_lit, 0);
        EXPECT_EQ(f.lower_lock_level, 0);
    }
    ASSERT_EQ(v.g.attract_lamps.size(), 62u);
    for (int n = 1; n <= 60; ++n) {
        // In the attract list, lamps 27 to 29 and 55 to 57 are unlit, the others below 58 blink,
        // and 58 to 60 are 0.
        const uint8_t want = n >= 58 ? 0 : (n >= 27 && n <= 29) || n >= 55 ? kUnlit : kBlinking;
        EXPECT_EQ(v.g.attract_lamps[size_t(n)], want) << n;
    }
}

TEST(VorlanState, TextsFitTheStrip) {
    // Every attract text and every planet award's text holds at most 29 characters.
    for (std::string_view t : AttractTexts) EXPECT_LE(t.size(), 29u) << t;
    EXPECT_EQ(definition().attract_text_count, 32);
    EXPECT_STREQ(AttractTexts[20], "");
    EXPECT_STREQ(AttractTexts[21], "VORLAN");
    EXPECT_STREQ(AttractTexts[30], "VORLAN");
    for (const PlanetAward& a : PlanetAwards) EXPECT_LE(a.text.size(), 29u);
}

TEST(VorlanBlocks, TheLaunchEndsTheWindowsWritesTheGateAndStartsTheBallSave) {
    Vorlan v;
    v.r.ten_million_window = 100;
    v.r.planet_advance_window = 100;
    v.r.flyby_million_window = 100;
    for (int n : {32, 33, 35}) v.g.PlayerState.lamp_list()[n] = kBlinking;
    v.g.ball_save_timer = 0;
    v.f.abyss_accessible = 1;
    // The launch clears all three windows and their lamps 32, 33 and 35, and starts the ball save
    // at 240. Because the abyss is open, it also writes the rail gate's open colour.
    v.r.launch_rules(v.g);
    EXPECT_EQ(v.r.ten_million_window + v.r.planet_advance_window + v.r.flyby_million_window, 0);
    for (int n : {32, 33, 35}) EXPECT_EQ(v.lamp(n), kUnlit);
    EXPECT_EQ(v.g.ball_save_timer, 240);
    EXPECT_EQ(engine::map_colour(v.g, 2, 274), kRailGateOpen);
    // The permanent flyby million keeps its lamp.
    v.f.flyby_million_permanent = 1;
    v.g.PlayerState.lamp_list()[33] = kLit;
    v.r.launch_rules(v.g);
    EXPECT_EQ(v.lamp(33), kLit);
    // Ten frames take the ball save from 240 to 230, one tick a frame.
    v.frames(10);
    EXPECT_EQ(v.g.ball_save_timer, 230);
}

TEST(VorlanBlocks, TheEndOfAMultiballLeavesOnlyTheHyperspaceJackpot) {
    Vorlan v;
    v.f.jackpot_lit = 1;
    v.f.hyperspace_jackpot_lit = 1;
    v.g.PlayerState.lamp_list()[1] = kBlinking;
    v.g.PlayerState.lamp_list()[2] = kBlinking;
    // With false the jackpot stays lit; only the call with true clears it and its lamp 1. The
    // hyperspace jackpot and lamp 2 stay on in both cases.
    v.r.drain_rules(v.g, 1, false);
    EXPECT_EQ(v.f.jackpot_lit, 1);
    v.r.drain_rules(v.g, 1, true);
    EXPECT_EQ(v.f.jackpot_lit, 0);
    EXPECT_EQ(v.lamp(1), kUnlit);
    EXPECT_EQ(v.f.hyperspace_jackpot_lit, 1);
    EXPECT_EQ(v.lamp(2), kBlinking);
}

TEST(VorlanBlocks, TallyLinesPaidByTheSteppedFactor) {
    const engine::TableDef& def = definition();
    ASSERT_EQ(def.bonus_item_count, 3);
    EXPECT_STREQ(def.bonus_items[kBonusHyperspace].text, "HYPERSPACE       50K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusAsteroidRamps].text, "ASTEROID RAMPS  250K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusFlybys].text, "FLYBYS          300K X 1");
    // The multiplier steps to factors 1, 2, 3, 4, 6, 8 and 9. For multiplier 5 the factor is 6:
    // the bonus total of 100000 + 250000 + 300000 = 650000 stays the same, the line reads "TOTAL
    // BONUS X6", and the end of the ball adds 6 × 650000 = 3900000 to the score of 1.
    const uint16_t factors[] = {1, 2, 3, 4, 6, 8, 9};
    for (uint16_t m = 1; m <= 7; ++m) {
        SCOPED_TRACE(m);
        Vorlan v;
        v.f.bonus_multiplier = m;
        v.g.bonus_counts = {2, 1, 1};
        v.g.bonus_tally_frame = 0;
        engine::bonus_tally(v.g);
        EXPECT_EQ(v.g.bonus_total, 2 * 50000u + 250000u + 300000u);
        EXPECT_EQ(std::string(v.g.total_text.data()), "TOTAL BONUS X" + std::to_string(factors[m - 1]));
        // The end of the ball pays the same factor.
        v.g.BallSlot.active[0] = 1;
        v.g.ball_save_timer = 0;
        v.g.PlayerState.set_score(1);  // the ball scored: no "TRY AGAIN"
        v.g.bonus_counts = {2, 1, 1};
        engine::end_of_ball(v.g);
        EXPECT_EQ(v.g.PlayerSaveAreas[0].score(), 1 + uint32_t(factors[m - 1]) * 650000u);
    }
}

TEST(VorlanBlocks, TheTallysEndResetsTheMultiplierLampsButKeepsTheMultiplier) {
    Vorlan v;
    v.f.bonus_multiplier = 4;
    for (int n = 41; n <= 43; ++n) v.g.PlayerState.lamp_list()[n] = kLit;
    v.g.PlayerState.lamp_list()[44] = kBlinking;
    v.g.bonus_tally_player = 1;
    // The multiplier stays at 4, but lamp 41 blinks again and lamps 42 to 46 go out.
    v.r.bonus_tally_end(v.g);
    EXPECT_EQ(v.f.bonus_multiplier, 4);
    EXPECT_EQ(v.lamp(41), kBlinking);
    for (int n = 42; n <= 46; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
    // Cut short at the launch: the multiplier of the player whose tally it was goes to 1.
    Vorlan two('2');
    two.g.current_player = 2;
    two.g.bonus_tally_player = 1;
    two.g.bonus_tally_running = 1;
    PlayerFields first(two.g.PlayerSaveAreas[0]);
    first.bonus_multiplier = 3;
    two.g.PlayerSaveAreas[0].lamp_list()[42] = kLit;
    two.f.bonus_multiplier = 5;
    two.g.bonus_counts = {1, 2, 3};
    // The reset goes to player 1's save area, whose tally it was: the multiplier goes from 3 to 1
    // and its lamps are reset. Player 2's live multiplier of 5 stays, and all bonus counts go to
    // 0.
    two.r.bonus_cut_short(two.g);
    EXPECT_EQ(first.bonus_multiplier, 1);
    EXPECT_EQ(two.g.PlayerSaveAreas[0].lamp_list()[41], kBlinking);
    EXPECT_EQ(two.g.PlayerSaveAreas[0].lamp_list()[42], kUnlit);
    EXPECT_EQ(two.f.bonus_multiplier, 5);
    for (uint16_t c : two.g.bonus_counts) EXPECT_EQ(c, 0);
}

TEST(VorlanBlocks, ShootAgainUnlightsTheOutlaneAndLowerLockLamps) {
    Vorlan v;
    v.g.extra_ball = 1;
    v.f.outlane_extra_ball_lit = 1;
    for (int n : {47, 48, 52}) v.g.PlayerState.lamp_list()[n] = kBlinking;
    v.f.jackpot_lit = 1;
    v.g.BallSlot.active[0] = 1;
    v.g.ball_save_timer = 0;
    v.g.PlayerState.set_score(5000);
    // With the extra ball, lamps 47, 48 and 52 go out and the jackpot is cleared, and no text is
    // shown.
    engine::end_of_ball(v.g);
    for (int n : {47, 48, 52}) EXPECT_EQ(v.lamp(n), kUnlit);
    EXPECT_EQ(v.f.outlane_extra_ball_lit, 1);  // the flag stays, as written
    EXPECT_EQ(v.f.jackpot_lit, 0);
    EXPECT_EQ(v.r.shown.count, 0u);
}

TEST(VorlanBlocks, ADrainInTheBallSaveTriesAgain) {
    Vorlan v;
    v.g.BallSlot.active[0] = 1;
    v.g.ball_save_timer = 100;
    v.g.PlayerState.set_score(5000);
    const uint8_t ball = v.g.ball_number;
    // A drain while the ball save still runs keeps the same ball number.
    engine::end_of_ball(v.g);
    EXPECT_EQ(v.g.ball_number, ball);
}

}  // namespace
