/*
 * Builds VORLAN's table definition for the engine. It starts from the engine's second-series
 * defaults and overrides the table's own values: tuning, walls, player block and lamp sizes,
 * attract texts, the rules object, art, trigger dispatch, ball release, and the three bonus tally
 * items. The definition is built once and the same object is returned after that.
 */
#include "tables/vorlan/vorlan.h"

#include "table_data/vorlan_data.h"
#include "tables/vorlan/rules.h"

namespace tables::vorlan {

const engine::TableDef& definition() {
    // A function-local static set by an immediately invoked lambda, so the lambda runs only on the
    // first call to definition() and every later call returns that same object.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("vorlan", "VORLAN");
        // Sounds, messages and the score display.
        d.other_scores_colour = 0xF2;
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 5};
        d.physics.set_upper_walls(0xA8, 0xB7);
        // These two values come from state.h. The engine's player block must hold the rule fields,
        // which end at offset 108 within the 129 bytes, and the lamp list sized by kLampCount.
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.tuning_returns_to_play = true;
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        // Each call makes a new VorlanRules with all its table variables zeroed by their
        // initialisers.
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<VorlanRules>()); };
        d.art = [] { return display::art_of(display::vorlan_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::vorlan_table_data()); };
        d.sprites = [] { return display::sprites_of(display::vorlan_table_data()); };
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderVorlan;
        // Map scan and dispatch.
        d.scan_bands = {{{0x87, 0xC0, 0xD0}, {0xA7, 0xC0, 0xD0}}};
        d.trigger_filter = {0xAA, {0xC2, 0xC3, 0xC5, 0xC7, 0xCB, 0xCA}, {0xC9, 0xCC, 0xCD, 0xC7}};
        // The jump table is indexed by trigger colour minus AAh, which is the base colour given
        // first in trigger_filter.
        d.trigger_jump_table = &TriggerJumpTable;
        d.release_x = 284;
        // The three release heights pair by index with the three upward velocities below: the
        // first ball leaves from y 336 at -680, the third from y 296 at -700.
        d.release_y = {336, 316, 296};
        d.release_vy = {-680, -690, -700};
        // End of ball. The multiplier's top value 7 pays and shows 9.
        d.ball_save = true;
        d.bonus_factor = engine::BonusFactor::Stepped;
        // This is offset 75 of the player block, the same bonus_multiplier field that PlayerFields
        // reads, so the tally uses the current player's multiplier.
        d.bonus_multiplier_at = off::bonus_multiplier;
        // The count matches the three bonus_items entries filled below; each is indexed by its
        // BonusIndex value.
        d.bonus_item_count = 3;
        d.bonus_items[kBonusHyperspace] = {"HYPERSPACE       50K X 1", 50000, 0};
        d.bonus_items[kBonusAsteroidRamps] = {"ASTEROID RAMPS  250K X 1", 250000, 0};
        d.bonus_items[kBonusFlybys] = {"FLYBYS          300K X 1", 300000, 0};
        return d;
    }();
    return def;
}

}  // namespace tables::vorlan
