// The rule fields' places in the player block, their first values, the named variables and
// the fixed tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support.h"
#include "tables/zirawen/rule_data.h"
#include "tables/zirawen/zirawen.h"

namespace {

using namespace tables::zirawen;
using ztest::Zirawen;

// Pins each rule field's byte offset in the player block, so moving or resizing a field in
// PlayerFields fails here. The block size and lamp count are read from the definition, and the
// bonus multiplier offset the engine uses must equal the field's own.
TEST(ZirawenState, FieldsFollowTheLampListInTheirOrder) {
    EXPECT_EQ(off::million_cavern_level, 89u);
    EXPECT_EQ(off::left_bank_flags, 96u);
    EXPECT_EQ(off::bonus_multiplier, 106u);
    EXPECT_EQ(off::multi_play_value, 108u);
    EXPECT_EQ(off::jackpot_value, 113u);
    EXPECT_EQ(off::special_event_count, 126u);
    EXPECT_EQ(off::egg_ladder_level, 131u);
    EXPECT_EQ(definition().player_state_size, 151);
    EXPECT_EQ(definition().lamp_count, 82);
    EXPECT_EQ(definition().bonus_multiplier_at, off::bonus_multiplier);
}

TEST(ZirawenState, InitialValuesInEverySaveArea) {
    Zirawen p;
    // Runs over every save area, not only the live PlayerState, so each player's block is checked.
    for (engine::PlayerStateBlock& area : p.g.PlayerSaveAreas) {
        PlayerFields f(area);
        EXPECT_EQ(f.bonus_multiplier, 1);
        EXPECT_EQ(f.multi_play_value, 1000000u);
        EXPECT_EQ(f.jackpot_value, 40000000u);
        EXPECT_EQ(f.trex_bonus, 5000000u);
        EXPECT_EQ(f.million_cavern_level, 0);
        EXPECT_EQ(f.special_event_count, 0);
        const uint8_t* lamps = area.lamp_list();
        // The lamp list is read at indices 1 to 82, so index n is lamp n. For example, lamp 40
        // wants kLit, lamp 45 kBlinking and lamp 60 kUnlit.
        for (int n = 1; n <= 82; ++n) {
            uint8_t want = kUnlit;
            if ((n >= 39 && n <= 43) || (n >= 49 && n <= 58) || n == 82) want = kLit;
            if (n >= 44 && n <= 48) want = kBlinking;
            EXPECT_EQ(lamps[n], want) << "lamp " << n;
        }
        // Index 83, one past the last lamp, must hold 0xFF in every area.
        EXPECT_EQ(lamps[83], 0xFF);
    }
}

TEST(ZirawenState, EveryFieldAndVariableHasItsName) {
    Zirawen p;
    const char* names[] = {
        "million_cavern_level", "cavern_lock_lit", "locks_made", "eruption_lit", "trex_light_count",
        "left_bank_flags[0]", "left_bank_flags[4]", "right_bank_flags[0]", "right_bank_flags[4]",
        "bonus_multiplier", "multi_play_value", "multi_play_bonus_due", "jackpot_value", "trex_bonus",
        "extinction_done", "ball_preserved_done", "trex_attack_done", "trex_egg_count", "special_event_count",
        "trex_ramp_lit", "pterodactyl_level", "egg_ladder_level", "dinosaur_bits", "volcano_halves",
        "volcano_window", "plunger_gate_closed", "animation_frame_count", "animation_step", "animation_redraw",
        "kickout_timer[0]", "kickout_timer[1]", "kickout_timer[2]", "bonus_counts[0]", "extra_balls_in_play",
    };
    // `var` throws for a name the registry does not know, so EXPECT_NO_THROW fails on a missing
    // one. Array fields are registered per element, as with left_bank_flags[0] and
    // left_bank_flags[4].
    for (const char* n : names) EXPECT_NO_THROW(p.var(n)) << n;
    EXPECT_EQ(p.var("jackpot_value"), 40000000u);
    // A write through the field view must show up through `var`, so the registry entry has to read
    // the same storage that `f` writes.
    p.f.trex_bonus = 5100000;
    EXPECT_EQ(p.var("trex_bonus"), 5100000u);
    EXPECT_EQ(p.g.kickout_timer_count, 3);
}

TEST(ZirawenState, FixedTables) {
    // The gate's cells form one 4-connected line along the top.
    ASSERT_EQ(PlungerGateCells.size(), 51u);
    EXPECT_EQ(PlungerGateCells.front().x, 190);
    EXPECT_EQ(PlungerGateCells.back().x, 227);
    // Neighbouring cells differ by exactly one step in x or in y (a Manhattan distance of 1), so
    // the 51 cells from x 190 to x 227 have no gaps and no diagonal jumps.
    for (size_t i = 1; i < PlungerGateCells.size(); ++i)
        EXPECT_EQ(std::abs(PlungerGateCells[i].x - PlungerGateCells[i - 1].x) +
                      std::abs(PlungerGateCells[i].y - PlungerGateCells[i - 1].y),
                  1);
    // Entry 0 of the modes' texts exists (a tilt can leave a mode's seconds running on it).
    const engine::TableDef& d = definition();
    // Four texts, with entry 0 checked only against entry 1's text and entry 2 against the
    // stampede text.
    ASSERT_EQ(d.timed_mode_text_count, 4);
    EXPECT_STREQ(d.timed_mode_texts[0], d.timed_mode_texts[1]);
    EXPECT_STREQ(d.timed_mode_texts[2], "STAMPEDE! - SHOOT TARGETS");
    EXPECT_EQ(d.attract_text_count, 28);
    EXPECT_STREQ(d.attract_texts[26], "ZIRAWEN");
    EXPECT_STREQ(d.attract_texts[27], "");
    // Every blinking lamp of the intro lies in the animator's order (1-50).
    for (int n = 51; n <= 82; ++n) EXPECT_NE(AttractLamps[size_t(n)], kBlinking) << n;
    EXPECT_EQ(AttractLamps[83], 0xFF);
    // The animation's boxes stay in columns 124-151, rows 217-229.
    for (const FramePlace& f : AnimationFramePlaces) {
        EXPECT_GE(f.x, 124);
        EXPECT_LE(f.x + f.width, 152);
        EXPECT_GE(f.y, 217);
        EXPECT_LE(f.y + f.rows, 230);
    }
}

}  // namespace

namespace {

TEST(ZirawenState, TheTableDataHasTheAnimationFramesAtTheirPlacesAndTheFirstInThePicture) {
    using namespace tables::zirawen;
    ztest::Zirawen p;
    p.g.VideoData.sprites = definition().sprites();
    // start_of_game fills animation_frames from VideoData's sprites, so the sprites have to be
    // attached before it runs.
    p.r.start_of_game(p.g);
    const display::TableArt art = definition().art();
    for (size_t i = 0; i < AnimationFramePlaces.size(); ++i) {
        const display::PlanarSprite& f = p.r.animation_frames[i];
        const FramePlace& want = AnimationFramePlaces[i];
        EXPECT_EQ(f.x, want.x) << i;
        EXPECT_EQ(f.y, want.y) << i;
        // Each byte holds four pixels of one plane, so the pixel width is bytes_per_row times 4.
        EXPECT_EQ(f.bytes_per_row * 4u, want.width) << i;
        EXPECT_EQ(f.rows, want.rows) << i;
        ASSERT_TRUE(f.complete()) << i;
    }
    // The first frame is painted into the picture; every frame shows the picture's own
    // colour outside the first frame's box.
    const display::PlanarSprite& first = p.r.animation_frames[0];
    for (const display::PlanarSprite& f : p.r.animation_frames)
        for (uint32_t r = 0; r < f.rows; ++r)
            for (uint32_t x = 0; x < f.bytes_per_row * 4u; ++x) {
                const uint32_t px = f.x + x, py = f.y + r;
                const bool inside_first = px >= first.x && px < first.x + first.bytes_per_row * 4u && py >= first.y &&
                                          py < first.y + first.rows;
                // Row r stores four planes back to back, and the pixel is at plane x & 3, byte x /
                // 4. For example, x 5 on row 2 reads offset (2*4+1)*bytes_per_row + 1.
                const uint8_t colour = f.data[(r * 4 + (x & 3)) * f.bytes_per_row + x / 4];
                // The first frame must match the picture everywhere. The other frames must match
                // it only outside the first frame's box; inside that box they may differ.
                if (&f == &first || !inside_first) {
                    // The picture is read as 320 bytes per row.
                    EXPECT_EQ(colour, art.picture[py * 320 + px]) << "frame at " << f.x << " point " << px << "," << py;
                }
            }
}

}  // namespace
