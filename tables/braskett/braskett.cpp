/*
 * Builds the table definition for "braskett" once: first-series defaults, overridden with its
 * sweeps, physics codes, text positions, bonus lines and factories for art, flipper data, sprites
 * and rules. The engine reads the returned TableDef and calls its lambdas when it needs each
 * resource.
 */
#include "tables/braskett/braskett.h"

#include "engine/sound.h"
#include "table_data/braskett_data.h"
#include "tables/braskett/rules.h"

namespace tables::braskett {

namespace {

// The compiled sprites, with the two pictures of every lamp but the top lanes swapped: the
// rules give those lamps state 2 for "on", the top lanes state 1 for "made".
display::TableSprites braskett_sprites() {
    // Each call compiles a fresh set, so the swap below never applies twice to the same sprites.
    display::TableSprites s = display::sprites_of(display::braskett_table_data());
    // Lamp n owns pictures 2(n-1) and 2(n-1)+1: n = 1 swaps pictures 0 and 1. A trailing odd
    // picture stays put.
    for (int n = 1; 2 * n <= int(s.lamps.size()); ++n) {
        // Lamps 11-14, pictures 20-27, keep their order.
        if (n >= 11 && n <= 14) continue;
        std::swap(s.lamps[size_t(2 * (n - 1))], s.lamps[size_t(2 * (n - 1) + 1)]);
    }
    return s;
}

}  // namespace

const engine::TableDef& definition() {
    // The lambda runs on the first call only, since the static local is initialised once.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("braskett", "BRASKETT");
        // Sounds, messages and the score display.
        d.sweeps.sweep[engine::kRisingSweep] = engine::rising_sweep(7, 3, 2000, 24000);
        d.sweeps.sweep[engine::kSlowRisingSweep] = engine::slow_rising_sweep(31, 3, 2000, 16000, true);
        d.sweeps.sweep[engine::kFallingSweep] = engine::falling_sweep(15, 3, -1000, 6000);
        d.sweeps.drop_all_while_sound_now = true;
        // A mask with one bit for each of the two sweeps.
        d.sweeps.drop_flipper_while = 1 << engine::kRisingSweep | 1 << engine::kFallingSweep;
        d.mode_end_lamps[1] = 31;
        d.timed_mode_texts = TimedModeTexts.data();
        // Taken from the array, so the count matches the texts.
        d.timed_mode_text_count = uint8_t(TimedModeTexts.size());
        d.tuning = {17, 17, 6, 4, 5, 2, 4, 3, 3, 4};
        // CFh-D0h are bumpers (hooked only inside the area, walls while the hook rests),
        // D1h-D2h never count, D3h-FFh are walls.
        d.physics.set_walls(0xCF, 0xFF);
        d.physics.set_hook(0xCF, 0xD0);
        d.physics.free_lo = 0xD1;
        d.physics.free_hi = 0xD2;
        d.physics.hook_in_area_only = true;
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xBC, 0xC7);
        d.physics.set_caps(4, 4, 384);
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.strip_colour = 0x2F;
        d.start_prompt_offset = 0x7080;  // row 90
        d.serve_y = 338;
        d.art = [] { return display::art_of(display::braskett_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::braskett_table_data()); };
        d.sprites = [] { return braskett_sprites(); };
        // Each call makes a new BraskettRules, handed out as a TableRules.
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<BraskettRules>()); };
        // Main loop, sprites and lamps.
        d.attract_texts = AttractTexts.data();
        // Taken from the array, so the count matches the texts.
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.attract_text_period = 281;
        d.attract_text_effect = 6;
        d.attract_text_offsets[0] = 0x5F00;
        d.attract_text_offsets[1] = 0x7800;
        d.serve_level = 1;  // served on the upper level
        d.plunger_row = 0x163;
        d.plunger_row_shift = 5;
        d.launch_message = nullptr;
        d.launch_restores_palette = true;
        d.lamp_flash_slots = 1;
        d.blit_strip_rows = true;
        // Map scan and dispatch.
        d.scan_bands = {{{0xB4, 0xCE, 0xFF, 0xB0, 0xB4}, {0xBB, 0xC7, 0xFF}}};
        d.trigger_filter = {0xAA, {0xD0, 0xD1, 0xD2}, {0xD2, 0xB1}};
        d.trigger_jump_table = &TriggerJumpTable;
        d.scan_transparency_test = true;
        // End of ball.
        d.dim_at_end_of_ball = true;
        d.flippers_at_rest_at_end_of_ball = true;
        d.bonus_multiplier_at = off::bonus_multiplier;
        d.bonus_refresh_once = true;
        d.bonus_screen.title_offset = 0x2576;
        d.bonus_screen.no_bonus_offset = 0x7076;
        d.bonus_screen.total_text = "TOTAL X1";
        d.bonus_screen.total_offset = 0xAA66;
        d.bonus_screen.total_number_offset = 0xC340;
        d.bonus_screen.shoot_again_offset = 0xE100;
        d.bonus_screen.press_enter_offset = 0xF55A;
        d.bonus_screen.try_again_offset = 0x9600;
        d.bonus_screen.try_again_effect = 8;
        // Matches the four bonus_items set below.
        d.bonus_item_count = 4;
        // Each item holds its line text, the value per count and the line's screen offset.
        d.bonus_items[0] = {"COLOR ADVANCES  250K X 1", 250000, 0x3E94};
        d.bonus_items[1] = {"TARGET BANKS    100K X 1", 100000, 0x5294};
        d.bonus_items[2] = {"SKY RAMPS        25K X 1", 25000, 0x6694};
        d.bonus_items[3] = {"RAINBOW LANES    50K X 1", 50000, 0x7A94};
        return d;
    }();
    return def;
}

}  // namespace tables::braskett
