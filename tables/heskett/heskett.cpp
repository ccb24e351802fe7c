#include "tables/heskett/heskett.h"

#include "engine/sound.h"
#include "table_data/heskett_data.h"
#include "tables/heskett/rules.h"

namespace tables::heskett {

namespace {

// The compiled sprites, with the lit and unlit pictures of lamps 2-9 swapped back (the
// picture shows them lit, so their source style has the looks the other way round).
display::TableSprites heskett_sprites() {
    display::TableSprites s = display::sprites_of(display::heskett_table_data());
    for (int n = 2; n <= 9 && 2 * n <= int(s.lamps.size()); ++n)
        std::swap(s.lamps[size_t(2 * (n - 1))], s.lamps[size_t(2 * (n - 1) + 1)]);
    return s;
}

}  // namespace

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("heskett", "HESKETT");
        // Sounds, messages and the score display.
        d.sweeps = engine::two_pitch_sweeps(engine::rising_sweep(7, 1, 2000, 28000), engine::falling_sweep(7, 1, -1000, 4000));
        d.demo_replaces_messages = true;
        d.append_medium_advance = 12;
        d.scatter_hold = 100;
        d.fade_hold = 150;
        d.scatter_sound = engine::sfx::kNone;
        d.slide_sound = engine::sfx::kNone;
        d.dmd_raster_markers = false;
        d.tilt_clears_timed_mode = false;
        d.status_digits_first = 4;
        d.tuning = {16, 16, 6, 2, 4, 1, 3, 4, 4, 3};
        d.physics.set_walls(0xD0, 0xEF);
        d.physics.set_hook(0xD0, 0xD2);
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xC3, 0xC6);
        d.physics.set_caps(4, 4, 384);
        d.physics.left_stop = 0;
        d.physics.hard_hit_sound = false;
        d.physics.after_hook_sound = 0;  // sample 0 after every hook call, also while tilted
        d.flippers.max_frame_bytes = 20;
        d.flippers.max_frame_rows = 50;
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.art = [] { return display::art_of(display::heskett_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::heskett_table_data()); };
        d.sprites = [] { return heskett_sprites(); };
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<HeskettRules>()); };
        d.strip_colour = 0x2F;
        d.serve_x = 297;
        d.serve_y = 346;
        d.prompt_tuning_entry = false;  // F1 opens it during play
        d.play_tuning_entry = true;
        d.prompt_raster_switch = false;
        d.timer_raster_marker = false;
        d.game_over_sequence_in_demo = true;
        // Main loop, sprites and lamps.
        d.serve_vx = 2;
        d.lane_min_x = 290;
        d.lane_min_y = 340;
        d.nudge_lane_x = 290;
        d.plunger_row = 363;
        d.launch_message = nullptr;
        d.lamp_order = display::kLampOrderHeskett;
        d.palette_lamp_colour = 0xA0;
        // Map scan and dispatch.
        d.scan_bands = {{{0xBF, 0xCF, 0xFF}, {0xC2, 0xC2, 0xFF}}};
        d.trigger_filter = {0xAA, {0xF1}, {0xF0}};
        d.trigger_jump_table = &TriggerJumpTable;
        // End of ball: the turn passes with lamps 1-50 drawn again.
        d.between_balls_scores = false;
        d.lamp_refresh_bytes = 51;
        return d;
    }();
    return def;
}

}  // namespace tables::heskett
