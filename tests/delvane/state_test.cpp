// The rule fields' places in the player block, their first values, the named variables and
// the fixed tables.
#include <gtest/gtest.h>

#include "support.h"
#include "tables/delvane/delvane.h"
#include "tables/delvane/rule_data.h"

namespace {

using namespace tables::delvane;
using dtest::Delvane;

// Offsets are byte positions in the player block. Gaps of 2, as between `multiplier_step` at 94
// and `panic_step` at 96, mark two-byte fields.
TEST(DelvaneState, FieldsFollowTheLampListInTheirOrder) {
    EXPECT_EQ(off::ice_lane_flags, 81u);
    EXPECT_EQ(off::lower_gate_position, 84u);
    EXPECT_EQ(off::ice_breaker_count, 85u);
    EXPECT_EQ(off::punk_flags, 90u);
    EXPECT_EQ(off::multiplier_step, 94u);
    EXPECT_EQ(off::panic_step, 96u);
    EXPECT_EQ(off::reverse_eject, 103u);
    EXPECT_EQ(off::cpu_hog_count, 109u);
    EXPECT_EQ(off::left_lane_timers, 113u);
    EXPECT_EQ(off::implant_lighting_reset_timer, 125u);
    EXPECT_EQ(off::kEnd, 127u);
}

// The same initial values are checked in every player save area, not only the current one.
TEST(DelvaneState, InitialValuesInEverySaveArea) {
    Delvane p;
    for (engine::PlayerStateBlock& area : p.g.PlayerSaveAreas) {
        PlayerFields f(area);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.ice_lane_flags[i], 2);
        EXPECT_EQ(f.ice_breaker_count, 1);
        EXPECT_EQ(f.multiplier_step, 1);
        EXPECT_EQ(f.panic_step, 1);
        EXPECT_EQ(f.reverse_eject, 0);
        EXPECT_EQ(f.cpu_hog_count, 0);
        const uint8_t* lamps = area.lamp_list();
        for (int n = 1; n <= 74; ++n) {
            uint8_t want = kUnlit;
            // Lamps 29..33 and 64 start blinking, lamp 69 starts at 0 and the rest are unlit,
            // except 36.
            if ((n >= 29 && n <= 33) || n == 64) want = kBlinking;
            if (n == 69) want = 0;
            if (n == 36) want = kLit;  // the crypto lamps show reverse_eject 0
            EXPECT_EQ(lamps[n], want) << "lamp " << n;
        }
        // Index 75 holds 0xFF, one entry past the last lamp checked (74).
        EXPECT_EQ(lamps[75], 0xFF);
    }
}

TEST(DelvaneState, RuleFieldsAndTableVariablesAreNamed) {
    Delvane p;
    const rztest::FieldAt cases[] = {
        {"ice_lane_flags[2]", 1, off::ice_lane_flags + 2, 1},
        {"multiplier_step", 4, off::multiplier_step, 2},
        {"punk_flags[3]", 1, off::punk_flags + 3, 1},
        {"cpu_hog_count", 300, off::cpu_hog_count, 2},
        {"right_lane_timers[3]", 60, off::right_lane_timers + 3, 1},
        {"implant_lighting_reset_timer", 120, off::implant_lighting_reset_timer, 2},
        {"tense_deck_palette_index", 3, off::tense_deck_palette_index, 1},
    };
    // A fatal failure here stops the test before the settable names are checked.
    ASSERT_NO_FATAL_FAILURE(rztest::expect_fields_in_player_state(p.g, cases));
    rztest::expect_settable(p.g, {"anti_gravity", "super_implant_timers[1]", "crypto_timer", "plunger_gate_closed",
                                  "lane_change_latch", "kickout_timer", "bonus_counts[3]"});
}

TEST(DelvaneData, AttractLampsTextsAndCells) {
    Delvane p;
    ASSERT_EQ(p.g.attract_lamps.size(), 76u);
    // The attract list matches the player block's lamps except that 29..33 and 36 are unlit here.
    for (int n = 1; n <= 74; ++n) EXPECT_EQ(p.g.attract_lamps[size_t(n)], n == 64 ? kBlinking : n == 69 ? 0 : kUnlit);
    EXPECT_EQ(p.g.attract_lamps[75], 0xFF);
    EXPECT_EQ(AttractTexts.size(), 28u);
    EXPECT_STREQ(AttractTexts[11], "WITHIN 3S FOR EXTRA BALL");
    // The last of the 28 attract texts is an empty string.
    EXPECT_STREQ(AttractTexts[27], "");
    EXPECT_EQ(PlungerGateCells.back().x, 233);
    EXPECT_EQ(PlungerGateCells.back().y, 44);
    EXPECT_EQ(LowerGateDiagonal.back().x, 284);
    EXPECT_EQ(LowerGateDiagonal.back().y, 352);
    EXPECT_EQ(LowerGateColumn.back().y, 351);
}

}  // namespace
