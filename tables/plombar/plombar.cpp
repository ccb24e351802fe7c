/*
 * Builds PLOMBAR's table definition for the engine. It starts from the engine's second-series
 * preset and sets this table's tuning, flipper frames, player block size, attract texts and lamp
 * order. It also sets the factories for the rules object and the art, the map scan bands and
 * trigger filter, and the end-of-ball settings. The definition is built once, on the first call,
 * and every later call returns the same object.
 */
#include "tables/plombar/plombar.h"

#include "table_data/plombar_data.h"
#include "tables/plombar/rules.h"

namespace tables::plombar {

const engine::TableDef& definition() {
    // A function-local static built by an immediately called lambda, so it is constructed once, on
    // first use, and that construction is thread-safe under C++11.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("plombar", "PLOMBAR");
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 4};
        // The upper flipper moves with the right one; its frames 8-11 follow frames 4-7.
        d.flippers.last_frame = 11;
        d.flippers.right_twin = 4;
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.tuning_returns_to_play = true;
        d.score_cycle_colour = 0x2B;
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.lamp_order = display::kLampOrderPlombar;
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<PlombarRules>()); };
        d.art = [] { return display::art_of(display::plombar_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::plombar_table_data()); };
        d.sprites = [] { return display::sprites_of(display::plombar_table_data()); };
        // Map scan and dispatch.
        d.scan_bands = {{{0x97, 0xAF, 0xD0}, {0xA7, 0xAF, 0xD0}}};
        // AAh is the same base that rules.cpp subtracts from a colour to index TriggerJumpTable;
        // every colour listed here is one that table maps to a handler.
        d.trigger_filter = {0xAA, {0xC2, 0xC3, 0xC5, 0xC7, 0xCB, 0xCA}, {0xC9, 0xCC, 0xCD}};
        // End of ball.
        d.trigger_jump_table = &TriggerJumpTable;
        d.ball_save = true;
        d.bonus_factor = engine::BonusFactor::Doubled;
        // The tally reads the multiplier from this offset in the player block; init_player_state
        // starts it at 1.
        d.bonus_multiplier_at = off::bonus_multiplier;
        // Lamp 61 is also the lamp the award-level hole lights when it gives the extra ball.
        d.shoot_again_lamp = 61;
        // Four items, indexed 0-3 in the same order as BonusIndex; the handlers in rules.cpp raise
        // g.bonus_counts at those indices.
        d.bonus_item_count = 4;
        d.bonus_items[0] = {"SUPERBALL LANES  50K X 1", 50000, 0};
        d.bonus_items[1] = {"PAINT SHOP VISIT 50K X 1", 50000, 0};
        d.bonus_items[2] = {"SKATEBOARD RAMP 250K X 1", 250000, 0};
        d.bonus_items[3] = {"TOY EXPRESS     300K X 1", 300000, 0};
        return d;
    }();
    return def;
}

}  // namespace tables::plombar
