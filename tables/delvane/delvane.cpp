/*
 * Builds DELVANE's table definition: it starts from the engine's second-series defaults, then
 * fills in display colours, physics and flipper settings, shooter and lamp positions, and the
 * loaders for art, sprites and rules. It also sets the map scan and trigger dispatch, and the
 * end-of-ball bonus tally. The engine reads everything through the single static TableDef that
 * definition() returns.
 */
#include "tables/delvane/delvane.h"

#include "table_data/delvane_data.h"
#include "tables/delvane/rules.h"

namespace tables::delvane {

const engine::TableDef& definition() {
    // The lambda runs once, on the first call, so every later call returns the same object without
    // rebuilding it.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("delvane", "DELVANE");
        // Sounds, messages and the score display.
        d.dmd_row0_colour = 0x11;
        d.dmd_background_colour = 0x3F;
        d.score_line_colour = 0x70;
        d.other_scores_colour = 0x90;
        d.countdown_mode2_score = false;
        d.tuning = {17, 17, 7, 4, 6, 2, 4, 3, 3, 4};
        d.physics.set_upper_walls(0xB0, 0xBB);
        d.physics.test_limit = 379;
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::None;
        d.flippers.line_twice = false;  // lines one point thick
        // The player block size and lamp count come from the rule headers, so the engine's block
        // has room for every rule field offset.
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.strip_first_row_colour = 0x2F;
        d.strip_colour = 0x2F;
        d.start_prompt_colour = 0x4B;
        d.serve_x = 290;
        d.serve_y = 354;
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderDelvane;
        d.plunger_pull_step = 10;
        d.plunger_pull_below = 700;
        d.plunger_row = 371;
        d.plunger_row_shift = 5;
        d.plunger_row_test = false;
        d.waiting_lamps_x = 285;  // the intro's lamps while the ball waits in the shooter lane
        d.waiting_lamps_y = 351;
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        // The loaders are lambdas, so the table data is only read when the engine asks for art,
        // flipper data or sprites.
        d.art = [] { return display::art_of(display::delvane_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::delvane_table_data()); };
        d.sprites = [] { return display::sprites_of(display::delvane_table_data()); };
        // use_data has to run here, before the engine gets the rules, because the palette routines
        // in the rules read the palettes it looks up by name.
        d.make_rules = [] {
            auto rules = std::make_unique<DelvaneRules>();
            rules->use_data(display::delvane_table_data());
            return std::unique_ptr<engine::TableRules>(std::move(rules));
        };
        // Map scan and dispatch.
        d.scan_bands = {{{0xA7, 0xBB, 0xD0}, {0xAF, 0xAF, 0xD0}}};
        // The 0xAA base matches the TriggerJumpTable in the rules, whose slots are indexed by
        // colour minus 0xAA.
        d.trigger_filter = {0xAA, {0xCF, 0xCD}, {0xCE, 0xCF, 0xCB}};
        d.trigger_jump_table = &TriggerJumpTable;
        // End of ball.
        d.bonus_factor = engine::BonusFactor::PowerOfTwo;
        // The bonus factor reads the player's multiplier_step. The rules raise it by one for each
        // completed P-U-N-K set, up to 5.
        d.bonus_multiplier_at = off::multiplier_step;
        d.shoot_again_from_tally = true;
        // Lamp 65 is the one frame_rules lights when both SUPER IMPLANTs run together and award
        // the extra ball.
        d.shoot_again_lamp = 65;
        d.bonus_screen.no_bonus_frame = 4;
        d.bonus_screen.total_text = "TOTAL BONUS X1 ";
        d.bonus_screen.factor_digits = 2;
        d.bonus_screen.total_offset = 1878;
        // The four items keep the order of BonusIndex, because the handlers count into
        // bonus_counts by that index.
        d.bonus_item_count = 4;
        d.bonus_items[0] = {"ICE BREAKERS    1000 X 1", 1000, 0};
        d.bonus_items[1] = {"TENSE DECKS     2000 X 1", 2000, 0};
        d.bonus_items[2] = {"CPU HOGS        5000 X 1", 5000, 0};
        d.bonus_items[3] = {"IMPLANTS        1000 X 1", 1000, 0};
        return d;
    }();
    return def;
}

}  // namespace tables::delvane
