/*
 * Builds the ZIRAWEN table's engine definition once and hands out a reference to it. It starts
 * from the engine's second-series defaults and then overrides the display colours, tuning values,
 * physics colour bands, plunger settings, attract and timed-mode texts, map scan bands, trigger
 * dispatch and the end-of-ball bonus. The art, flipper data, sprites and rules are not stored.
 * They are given as lambdas that build them from the table data, or make a new ZirawenRules, each
 * time the engine calls them.
 */
#include "tables/zirawen/zirawen.h"

#include "table_data/zirawen_data.h"
#include "tables/zirawen/rules.h"

namespace tables::zirawen {

const engine::TableDef& definition() {
    // A function-local static filled by an immediately called lambda. C++ runs the initialiser
    // once, on the first call, so every caller gets the same object.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("zirawen", "ZIRAWEN");
        // Sounds, messages and the score display.
        d.dmd_row0_colour = 0x22;
        d.dmd_background_colour = 0xAE;
        d.score_line_colour = 0x40;
        d.other_scores_colour = 0xF2;
        d.tuning = {17, 17, 9, 4, 6, 2, 4, 3, 3, 5};
        d.physics.set_walls(0xD1, 0xFD);
        d.physics.set_hook(0xD1, 0xD2);
        d.physics.set_upper_walls(0xB0, 0xBB);
        d.physics.test_limit = 379;
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::None;
        d.flippers.line_twice = false;  // lines one point thick
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.strip_first_row_colour = 0x2F;
        d.strip_colour = 0x2F;
        d.start_prompt_colour = 0x4B;
        // Main loop, sprites and lamps.
        d.launch_message = "ZIRAWEN!";
        d.lamp_flash_slots = 2;
        d.plunger_pull_step = 10;
        d.plunger_row = 353;
        d.plunger_row_shift = 5;
        d.plunger_row_test = false;
        d.attract_texts = AttractTexts.data();
        // The counts are narrowed to the widths of the definition's fields, so the attract list
        // must stay within uint16_t and the timed-mode list within uint8_t.
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.timed_mode_texts = TimedModeTexts.data();
        d.timed_mode_text_count = uint8_t(TimedModeTexts.size());
        d.art = [] { return display::art_of(display::zirawen_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::zirawen_table_data()); };
        d.sprites = [] { return display::sprites_of(display::zirawen_table_data()); };
        // The unique_ptr to ZirawenRules converts to one owning it through the engine's TableRules
        // base.
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<ZirawenRules>()); };
        // Map scan and dispatch.
        d.scan_bands = {{{0xAF, 0xC6, 0xD0}, {0xAF, 0xBB, 0xD0}}};
        d.trigger_filter = {0xAA, {0xCE, 0xCD, 0xCA}, {0xC9, 0xCC, 0xC7, 0xCD}};
        d.trigger_jump_table = &TriggerJumpTable;
        // End of ball.
        d.bonus_factor = engine::BonusFactor::Multiplier;
        d.bonus_multiplier_at = off::bonus_multiplier;
        d.shoot_again_lamp = 75;
        // Matches the four bonus_items entries filled below; a new item needs both this count and
        // an entry.
        d.bonus_item_count = 4;
        d.bonus_items[0] = {"RAMPS            50K X 1", 50000, 0};
        d.bonus_items[1] = {"EGG HOLES        50K X 1", 50000, 0};
        d.bonus_items[2] = {"VOLCANO LOOPS   250K X 1", 250000, 0};
        d.bonus_items[3] = {"CAVERNS         300K X 1", 300000, 0};
        return d;
    }();
    return def;
}

}  // namespace tables::zirawen
