// The rule fields' places in the player block, their first values, the named variables and
// the fixed tables.
#include <gtest/gtest.h>

#include "support.h"
#include "tables/plombar/rule_data.h"
#include "tables/plombar/plombar.h"

namespace {

using namespace tables::plombar;
using ptest::Plombar;

// Pins each rule field's byte offset in the player block; the gaps give the widths, e.g.
// bumper_value at 92 and jackpot_value at 96 leave four bytes each, and bumper_value_shown at 100
// and lane_change_latch at 102 leave two.
TEST(PlombarState, FieldsFollowTheLampListInTheirOrder) {
    EXPECT_EQ(off::lock_lit, 70u);
    EXPECT_EQ(off::multiball_ready, 71u);
    EXPECT_EQ(off::game_lane_flags, 72u);
    EXPECT_EQ(off::chest_gate_states, 76u);
    EXPECT_EQ(off::multiplier_lane_flags, 80u);
    EXPECT_EQ(off::bonus_multiplier, 84u);
    EXPECT_EQ(off::clown_flags, 86u);
    EXPECT_EQ(off::bumper_value, 92u);
    EXPECT_EQ(off::jackpot_value, 96u);
    EXPECT_EQ(off::bumper_value_shown, 100u);
    EXPECT_EQ(off::lane_change_latch, 102u);
    EXPECT_EQ(off::locks_made, 103u);
    EXPECT_EQ(off::junk_heap_open, 104u);
    EXPECT_EQ(off::title_letter_count, 120u);
    // All the fields must end at or before offset 143.
    EXPECT_LE(off::kEnd, 143u);
}

// Every save area, not just the current player's, must start with a zero score and the same first
// values.
TEST(PlombarState, InitialValuesInEverySaveArea) {
    Plombar p;
    for (engine::PlayerStateBlock& area : p.g.PlayerSaveAreas) {
        PlayerFields f(area);
        EXPECT_EQ(area.score(), 0u);
        EXPECT_EQ(f.bonus_multiplier, 1);
        EXPECT_EQ(f.bumper_value, 10000u);
        EXPECT_EQ(f.jackpot_value, 30000000u);
        EXPECT_EQ(f.bumper_value_shown, 10000);
        EXPECT_EQ(f.display_toy_level, 1);
        EXPECT_EQ(f.assembly_line_level, 0);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.multiplier_lane_flags[i], 2);
        const uint8_t* lamps = area.lamp_list();
        // Lamps 19 to 22 and 35 to 40 start in state 3, all other lamps from 1 to 63 in state 2.
        for (int n = 1; n <= 63; ++n) {
            const bool blinking = (n >= 19 && n <= 22) || (n >= 35 && n <= 40);
            EXPECT_EQ(lamps[n], blinking ? 3 : 2) << "lamp " << n;
        }
        // The byte after lamp 63 closes the list with 0xFF.
        EXPECT_EQ(lamps[64], 0xFF);
    }
}

TEST(PlombarState, RuleFieldsAreNamedVariables) {
    Plombar p;
    const rztest::FieldAt cases[] = {
        {"lock_lit", 1, off::lock_lit, 1},           {"chest_gate_states[2]", 3, off::chest_gate_states + 2, 1},
        {"bumper_value", 70000, off::bumper_value, 4}, {"assembly_line_level", 3, off::assembly_line_level, 2},
        {"title_letter_count", 6, off::title_letter_count, 2}, {"clown_flags[5]", 1, off::clown_flags + 5, 1},
    };
    // ASSERT_NO_FATAL_FAILURE ends the test here if the field check failed fatally, so the
    // settable names are checked only on a sound layout.
    ASSERT_NO_FATAL_FAILURE(rztest::expect_fields_in_player_state(p.g, cases));
    rztest::expect_settable(p.g, {"path_windows[1]", "ramps_made", "ramps_level_raised", "chest_gate_reset_request",
                                  "toy_chest_value", "kickout_timer[3]", "bonus_counts[0]"});
}

TEST(PlombarData, AttractLamps) {
    Plombar p;
    // 63 entries: index 62 is the 0xFF end mark, index 0 is not checked.
    ASSERT_EQ(p.g.attract_lamps.size(), 63u);
    EXPECT_EQ(p.g.attract_lamps[62], 0xFF);
    for (int n = 1; n <= 61; ++n) {
        // Lamps 11 to 15 and 41 to 46 hold 2 in attract mode, lamps 1 to 61 otherwise 3.
        const bool unlit = (n >= 11 && n <= 15) || (n >= 41 && n <= 46);
        EXPECT_EQ(p.g.attract_lamps[size_t(n)], unlit ? 2 : 3) << n;
    }
}

TEST(PlombarData, TextsFitTheStrip) {
    // Centred medium texts hold at most 29 characters, large ones 20.
    for (std::string_view t : AttractTexts) EXPECT_LE(t.size(), 29u) << t;
    EXPECT_EQ(definition().attract_text_count, 32);
    // Display-toy and junk-heap texts use the large font, hence the limit of 20.
    for (const DisplayToyAward& a : DisplayToyAwards) EXPECT_LE(a.text.size(), 20u);
    for (std::string_view t : JunkHeapTexts) EXPECT_LE(t.size(), 20u);
    const engine::TableDef& def = definition();
    // Asserted first so the four lookups below stay inside bonus_items.
    ASSERT_EQ(def.bonus_item_count, 4);
    EXPECT_STREQ(def.bonus_items[kBonusSuperball].text, "SUPERBALL LANES  50K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusPaintShop].text, "PAINT SHOP VISIT 50K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusSkateboard].text, "SKATEBOARD RAMP 250K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusToyExpress].text, "TOY EXPRESS     300K X 1");
    // Every pair has at least one line.
    for (size_t i = 0; i < AttractTexts.size(); i += 2)
        EXPECT_FALSE(*AttractTexts[i] == 0 && *AttractTexts[i + 1] == 0);
}

}  // namespace
