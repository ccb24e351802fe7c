/*
 * Builds GRELLIN's table definition once, on the first call, by starting from the engine's
 * first-series defaults and overriding them in four groups: sounds and messages, main loop and
 * lamps, map scan and dispatch, and end of ball. The result is held in a function-local static, so
 * every later call returns the same const reference. The loaders for art, flipper data and
 * sprites, and the rules factory, are stored as lambdas, so table data is fetched and GrellinRules
 * objects are created only when the engine calls them.
 */
#include "tables/grellin/grellin.h"

#include "engine/sound.h"
#include "table_data/grellin_data.h"
#include "tables/grellin/rules.h"

namespace tables::grellin {

const engine::TableDef& definition() {
    // The immediately invoked lambda fills a local TableDef and returns it; C++ initialises a
    // function-local static once, on first use, even if several threads call at the same time.
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("grellin", "GRELLIN");
        // Sounds, messages and the score display.
        // Rising, second rising (replaying the rising sweep's final word), falling.
        d.sweeps.sweep[engine::kRisingSweep] = engine::rising_sweep(7, 1, 2000, 22000);
        d.sweeps.sweep[engine::kSlowRisingSweep] = engine::slow_rising_sweep(15, 3, 2000, 26000, false);
        d.sweeps.sweep[engine::kFallingSweep] = engine::falling_sweep(15, 1, -1000, 3000);
        // Both masks carry one bit per sweep index, shifted by that sweep's kRisingSweep,
        // kSlowRisingSweep or kFallingSweep number.
        d.sweeps.drop_all_while = 1 << engine::kRisingSweep | 1 << engine::kSlowRisingSweep;
        d.sweeps.drop_flipper_while = 1 << engine::kFallingSweep;
        d.message_colour = {0x3E, 0x3E, 0x00};
        d.message_delays_countdown = true;
        d.status_clear_colour = 0x00;
        d.timed_mode_texts = TimedModeTexts.data();
        d.timed_mode_text_count = uint8_t(TimedModeTexts.size());
        // Slots 5-9 get the same lamps as ModeLamps in rule_data.h (23, 24, 26, 25, 27), so the
        // two tables must be changed together.
        d.mode_end_lamps[5] = 23;
        d.mode_end_lamps[6] = 24;
        d.mode_end_lamps[7] = 26;
        d.mode_end_lamps[8] = 25;
        d.mode_end_lamps[9] = 27;
        d.tuning = {17, 17, 5, 4, 5, 2, 4, 3, 3, 4};
        // The block size and lamp count must match the layout that fields() and init_player_state
        // in rules.cpp use.
        d.player_state_size = kPlayerStateSize;
        d.lamp_count = kLampCount;
        d.art = [] { return display::art_of(display::grellin_table_data()); };
        d.flipper_data = [] { return engine::flipper_data_of(display::grellin_table_data()); };
        d.sprites = [] { return display::sprites_of(display::grellin_table_data()); };
        // Each call creates a new GrellinRules and returns it as a base-class unique_ptr; rules_of
        // relies on this when it casts g.rules back to GrellinRules.
        d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<GrellinRules>()); };
        d.option_bits = 3;
        d.blank_decor_colours = false;
        d.dim_palette = true;
        d.fade_in_passes = 15;
        d.wait_frame_animates_late = true;
        // Main loop, sprites and lamps.
        d.attract_texts = AttractTexts.data();
        d.attract_text_count = uint16_t(AttractTexts.size());
        d.launch_message = "INTO THE OCEAN";
        d.launch_restores_palette = true;
        d.lamp_flash_slots = 3;
        d.blit_clamp_bytes = 25;
        d.blit_clamp_rows = 150;
        // Map scan and dispatch.
        d.scan_bands = {{{0xC2, 0xD7, 0xFF}, {0xC7, 0xC7, 0xFF}}};
        // 0xAA is the same base that TriggerJumpTable subtracts from a colour to get its index.
        d.trigger_filter = {0xAA, {0xDC, 0xD8}, {0xD9, 0xE0}};
        // 0xDB is the colour that TriggerJumpTable sends to engine::deflector_handler.
        d.cooldown_exempt_colour = 0xDB;
        d.uses_dispatch_lock = true;
        d.trigger_jump_table = &TriggerJumpTable;
        // End of ball.
        d.dim_at_end_of_ball = true;
        d.lamp_refresh_bytes = 51;
        // The multiplier is read from the same player-block field that the top lanes handler
        // raises to at most 5.
        d.bonus_multiplier_at = off::bonus_multiplier;
        d.bonus_item_count = 5;
        // The order of the items must match BonusIndex (ship wrecks 0 to treasure ramps 4),
        // because visit() raises g.bonus_counts at those indices.
        d.bonus_items[0] = {"SHIP WRECKS,    400K X 1", 400000, 0x3E94};
        d.bonus_items[1] = {"EEL NESTS,      100K X 1", 100000, 0x5294};
        d.bonus_items[2] = {"COREL REEFS,    200K X 1", 200000, 0x6694};
        d.bonus_items[3] = {"AIR POCKETS,     60K X 1", 60000, 0x7A94};
        d.bonus_items[4] = {"TREASURE RAMPS, 300K X 1", 300000, 0x8E94};
        return d;
    }();
    return def;
}

}  // namespace tables::grellin
