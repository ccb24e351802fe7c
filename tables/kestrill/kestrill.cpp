#include "tables/kestrill/kestrill.h"

#include "table_data/kestrill_data.h"
#include "tables/kestrill/rules.h"

namespace tables::kestrill {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("kestrill", "KESTRILL");
        // Sounds, messages and the score display.
        d.dmd_background_colour = 0x00;
        d.score_cycle_colour = 0x2B;
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 4};
        d.physics.set_upper_walls(0xB2, 0xB6);
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<KestrillRules>()); };
        d.art = [] { return display::art_of(display::kestrill_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::kestrill_table_data()); };
        d.sprites = [] { return display::sprites_of(display::kestrill_table_data()); };
        d.strip_first_row_colour = 0x00;
        d.strip_colour = 0x00;
        d.tuning_returns_to_play = true;
        // Started without the launcher when 83h and 85h hold these two letters (a build setting).
        d.developer_start = true;
        d.developer_letters[0] = KESTRILL_DEVELOPER_LETTERS[0];
        d.developer_letters[1] = KESTRILL_DEVELOPER_LETTERS[1];
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderPlombar;
        d.plunger_row = 354;
        // Map scan and dispatch.
        d.scan_bands = {{{0xB1, 0xB7, 0xD0}, {0xB1, 0xB1, 0xD0}}};
        d.trigger_filter = {0xB1, {0xC2, 0xC3, 0xC5, 0xC7, 0xCB, 0xCA}, {0xC9, 0xCC, 0xCD}};
        d.trigger_jump_table = &TriggerJumpTable;
        d.release_y = {325, 290, 256};
        // End of ball.
        d.ball_save = true;
        d.shoot_again_lamp = 61;  // also put out when a tilt takes the extra ball
        d.bonus_factor = engine::BonusFactor::Doubled;
        d.bonus_multiplier_at = off::bonus_multiplier;
        d.bonus_item_count = 4;
        d.bonus_items[0] = {"WATER HOLES      50K X 1", 50000, 0};
        d.bonus_items[1] = {"ZEBRA RAMPS      50K X 1", 50000, 0};
        d.bonus_items[2] = {"SNAKE PITS      250K X 1", 250000, 0};
        d.bonus_items[3] = {"MOUNTAIN PATHS  300K X 1", 300000, 0};
        return d;
    }();
    return def;
}

}  // namespace tables::kestrill
