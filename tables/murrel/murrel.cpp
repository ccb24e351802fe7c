/*
 * Builds the MURREL table definition that the engine runs, once, in a function-local static filled
 * by a lambda. It starts from the first-series defaults and overrides the sweeps, tuning, physics
 * walls, drawing limits, launch and map-scan settings. It then links the layout constants, the
 * MurrelRules factory, the art and flipper data, and the trigger jump table from rules.cpp. The
 * sprites come from the compiled table data, with each lamp's two pictures swapped except for the
 * five targets and the lane pairs.
 */
#include "tables/murrel/murrel.h"

#include "engine/sound.h"
#include "table_data/murrel_data.h"
#include "tables/murrel/rules.h"

namespace tables::murrel {

namespace {

// The compiled sprites, with the lit and unlit pictures of every lamp but the five targets
// and the lane pairs swapped (their state 2 is the lit one).
display::TableSprites murrel_sprites() {
    display::TableSprites s = display::sprites_of(display::murrel_table_data());
    // Lamp n owns pictures 2(n-1) and 2(n-1)+1. For example, n = 1 swaps pictures 0 and 1. A
    // trailing odd picture is never swapped.
    for (int n = 1; 2 * n <= int(s.lamps.size()); ++n) {
        // Lamps 4-8 and 28-36 keep their order.
        if ((n >= 4 && n <= 8) || (n >= 28 && n <= 36)) continue;
        std::swap(s.lamps[size_t(2 * (n - 1))], s.lamps[size_t(2 * (n - 1) + 1)]);
    }
    return s;
}

}  // namespace

const engine::TableDef& definition() {
    // A function-local static is initialised once, thread-safely, on first call. Later calls
    // return the same object.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("murrel", "MURREL");
        // Sounds, messages and the score display.
        d.sweeps = engine::two_pitch_sweeps(engine::rising_sweep(7, 1, 2000, 24000), engine::falling_sweep(31, 3, -1000, 9000));
        d.append_medium_advance = 12;
        d.scatter_sound = engine::sfx::at_position(engine::sfx::kKickout, 7);
        d.slide_sound = engine::sfx::kNone;
        d.dmd_two_pass_plot = true;
        d.status_digits_first = 2;
        d.status_digit_base = 9;
        d.tuning = {17, 17, 4, 4, 5, 2, 4, 3, 3, 4};
        d.physics.set_walls(0xD0, 0xEF);
        d.physics.set_hook(0xD0, 0xD2);
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xBC, 0xC7);
        d.physics.set_caps(4, 4, 384);
        d.physics.no_nudge_slot = 2;
        d.physics.ball_ball_divisor = 45;
        d.physics.ball_ball_sound = 0x0C;
        d.flippers.max_frame_bytes = 20;
        d.flippers.max_frame_rows = 100;
        // The block size and lamp count are the layout constants the rule fields were checked
        // against.
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.between_balls_scores = false;
        // Points the engine at the player's bonus multiplier word.
        d.bonus_multiplier_at = off::bonus_multiplier;
        // Each call makes a fresh MurrelRules, which rules_of later casts back from g.rules.
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<MurrelRules>()); };
        d.art = [] { return display::art_of(display::murrel_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::murrel_table_data()); };
        d.sprites = [] { return murrel_sprites(); };
        d.strip_colour = 0x2F;
        d.serve_x = 297;
        d.serve_y = 350;
        // Main loop, sprites and lamps.
        d.drain_slots = 2;
        d.lane_min_x = 290;
        d.plunger_row = 0x170;
        d.launch_message = nullptr;
        d.nudge_time = 9;
        d.nudge_view_rise = 4;
        d.tracking_ball0_only = true;
        d.blit_clamp_bytes = 25;
        d.blit_clamp_rows = 150;
        d.masked_fixed_box = true;
        d.plunger_max_bytes = 5;
        d.plunger_max_rows = 100;
        d.palette_lamp_colour = 0xB0;
        d.palette_lamp_bright_unshifted = true;
        // Map scan and dispatch.
        d.scan_bands = {{{0xBF, 0xCF, 0xFF}, {0xBB, 0xC7, 0xFF}}};
        d.trigger_filter = {0xAA, {0xF9, 0xF1}, {0xF0}};
        // This table is indexed by colour - AAh, and colours with no handler get
        // no_element_handler.
        d.trigger_jump_table = &TriggerJumpTable;
        // FEh is the deflector colour whose handler sets dispatch_lock rather than
        // element_cooldown.
        d.cooldown_exempt_colour = 0xFE;
        d.uses_dispatch_lock = true;
        return d;
    }();
    return def;
}

}  // namespace tables::murrel
