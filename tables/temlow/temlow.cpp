#include "tables/temlow/temlow.h"

#include "engine/sound.h"
#include "table_data/temlow_data.h"
#include "tables/temlow/rules.h"

namespace tables::temlow {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("temlow", "TEMLOW");
        // Sounds, messages and the score display.
        d.sweeps = engine::four_pitch_sweeps();
        d.message_colour = {0x14, 0x3F, 0x14};
        d.tuning = {17, 17, 4, 4, 6, 2, 4, 3, 3, 4};
        d.physics.set_walls(0xD1, 0xFD);
        d.physics.set_hook(0xD1, 0xD2);
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xB0, 0xBB);
        d.physics.set_caps(4, 5, 384);
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::BySide;
        d.physics.side_kick_any_y = false;
        // Four flippers (lower left, lower right, upper right, upper left); each frame is
        // drawn with its upper twin (left + 12, right + 4).
        d.flippers.last_frame = 15;
        d.flippers.left_twin = 12;
        d.flippers.right_twin = 4;
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.strip_colour = 0x2F;
        d.start_prompt_offset = 38400;  // row 120
        d.quit_prompt_offset = 32000;   // row 100
        // Main loop, sprites and lamps.
        d.launch_message = nullptr;  // its launch rules show their own
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.timed_mode_texts = TimedModeTexts.data();
        d.timed_mode_text_count = uint8_t(TimedModeTexts.size());
        d.art = [] { return display::art_of(display::temlow_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::temlow_table_data()); };
        d.sprites = [] { return display::sprites_of(display::temlow_table_data()); };
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<TemlowRules>()); };
        d.launch_restores_palette = true;
        d.plunger_pull_step = 10;
        d.plunger_pull_below = 400;
        // Sprites at rows 0-4 go to the status strip, as in the other first-series tables:
        // drawn into the page, the score digits would land in the playfield and never show.
        d.blit_strip_rows = true;
        // Map scan and dispatch.
        d.scan_bands = {{{0xA7, 0xC6, 0xD0}, {0xAF, 0xBB, 0xD0}}};
        d.trigger_filter = {0xAA, {0xCF, 0xCA, 0xCC}, {0xC9, 0xCC, 0xCD}};
        d.cooldown_exempt_colour = 0xC8;
        d.uses_dispatch_lock = true;
        d.trigger_jump_table = &TriggerJumpTable;
        // End of ball.
        d.dim_at_end_of_ball = true;
        d.bonus_multiplier_at = off::MphMultiplier;
        d.bonus_screen.title_offset = 9604;
        d.bonus_screen.no_bonus_offset = 28800;
        d.bonus_screen.total_offset = 38492;
        d.bonus_screen.total_number_offset = 44888;
        d.bonus_screen.shoot_again_offset = 57700;
        d.bonus_screen.item_hold = 100;
        d.bonus_item_count = 4;
        d.bonus_items[0] = {"DEAD MAN CURVES  50K X 1", 50000, 16032};
        d.bonus_items[1] = {"PIT STOPS       100K X 1", 100000, 21152};
        d.bonus_items[2] = {"BLOWOUTS        200K X 1", 200000, 26272};
        d.bonus_items[3] = {"FINISH LINES    300K X 1", 300000, 31392};
        return d;
    }();
    return def;
}

}  // namespace tables::temlow
