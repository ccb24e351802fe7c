#include "tables/quorvel/quorvel.h"

#include "engine/sound.h"
#include "table_data/quorvel_data.h"
#include "tables/quorvel/rules.h"

namespace tables::quorvel {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("quorvel", "QUORVEL");
        // Sounds, messages and the score display.
        d.sweeps = engine::two_pitch_sweeps(engine::rising_sweep(7, 3, 2000, 24000), engine::falling_sweep(15, 3, -1000, 5000));
        d.message_colour = {0x14, 0x3F, 0x14};
        d.tuning = {17, 17, 9, 4, 6, 2, 4, 3, 3, 4};
        // Targets from wall_colour_bottom (normally EBh) to EFh, walls F0h-FEh, flipper
        // lines FFh; on the upper level everything from B0h is a wall or a flipper line.
        d.physics.set_walls(0xEB, 0xFF);
        // Opened thresholds (wall_colour_bottom FFh) leave only the flipper lines: a destroyed
        // ball falls through every wall.
        d.physics.always_wall_lo = 0xFF;
        d.physics.set_hook(0x00, 0xEF);
        d.physics.set_upper_walls(0xB0, 0xFF);
        d.physics.set_caps(4, 5, 384);
        d.physics.right_stop = 304;
        d.physics.hard_hit_sound = false;
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::BySide;
        d.physics.side_kick_any_y = false;
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.art = [] { return display::art_of(display::quorvel_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::quorvel_table_data()); };
        d.sprites = [] { return display::sprites_of(display::quorvel_table_data()); };
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<QuorvelRules>()); };
        d.trigger_jump_table = &TriggerJumpTable;
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.attract_text_period = 281;
        d.attract_text_effect = 6;
        d.attract_text_offsets[0] = 24320;
        d.attract_text_offsets[1] = 30720;
        d.launch_message = "QUORVEL";
        d.launch_message_offset = 5120;
        d.lamp_refresh_bytes = 0;  // the next player's lamps: all 60
        d.between_balls_scores = false;
        d.blank_decor_colours = false;
        d.plunger_lane = false;  // the ball is created at the launch
        // Main loop, sprites and lamps.
        d.drain_slots = 3;
        d.blit_skip_bytes = 20;
        d.blit_skip_rows = 150;
        // Map scan and dispatch.
        d.scan_bands = {{{0xE0, 0xDF, 0xF0}, {0xAF, 0xBB, 0xF0}}};
        d.trigger_filter = {0xAA, {}, {0xE2}};
        d.uses_dispatch_lock = true;
        return d;
    }();
    return def;
}

}  // namespace tables::quorvel
