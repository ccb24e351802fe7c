// QUORVEL's rules: the lamps plotted into the map as targets, the level handlers that its
// trigger colours reach, the target hook and common exit, the blocks it runs inside the
// engine's main loop (ball save, level-1 chase, force fields, ramp rides, palette rotation)
// and its own end of ball with the ball lock.
#pragma once

#include <array>
#include <cstdint>

#include "display/sprites.h"
#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/quorvel/rule_data.h"
#include "tables/quorvel/state.h"
#include "tables/shared/rule_kit.h"

namespace tables::quorvel {

// The map colour thresholds: normal and opened (the ball falls through the picture).
constexpr uint8_t kIgnoredNormal = 0xE0, kOverlayNormal = 0xDF, kWallNormal = 0xEB;
constexpr uint8_t kIgnoredOpened = 0x01, kOverlayOpened = 0xFF, kWallOpened = 0xFF;

// The hole timers, in the order of kickout_timer.
enum HoleTimer : uint8_t { kLockTimer = 0, kSpikedPitTimer = 1, kSpringTimer = 2, kFinalTimer = 3 };

class QuorvelRules : public engine::TableRules {
public:
    // ---- global rule variables (one copy for all players) ----
    uint32_t ramp_value = 0;
    uint8_t ride_countdown = 0;
    uint8_t ride_phase = 0;
    uint8_t ride_path = 0;
    bool ride_climbing = false;  // a lower ride's ball was sent up from the chute's foot
    uint8_t repulsor_on = 0;
    uint8_t attractor_on = 0;
    std::array<uint16_t, 2> repulsor_point = {154, 272};
    std::array<uint16_t, 2> attractor_point = {272, 308};
    uint16_t field_strength = 250;
    uint8_t free_drain = 0;
    uint8_t palette_frame_counter = 0;
    std::array<uint8_t, 192> cycling_buffer{};  // DAC values (0-63) of A0h-DFh
    std::array<engine::KickoutTimer, 4> kickout_timer{};  // by HoleTimer
    // plot_lamp's last plotted state of each LampRecord (lamp n at n - 1).
    std::array<uint8_t, 60> lamp_plotted{};
    // The palette rotates from the start of the game until the exit begins.
    bool cycling = false;
    // The final picture is shown over the playfield.
    bool overlay_shown = false;
    // The final picture's six pieces in their places, and the playfield under them.
    std::array<display::PlanarSprite, 6> overlay_show{}, overlay_restore{};
    // Contacts handed to each element handler so far, by colour - AAh (for the play check).
    std::array<uint32_t, 90> element_hits{};
    // Rides started, by path 1-4 (index 0 unused).
    std::array<uint32_t, 5> rides{};
    // Target hook calls that scored, by colour - EBh.
    std::array<uint32_t, 5> target_hits{};

    // ---- the message the rules started last ----
    shared::ShownMessage shown;

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void before_wait_frame(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void launch_rules(engine::Game& g) override;
    bool drain_is_free(engine::Game& g) override;
    void before_lamps(engine::Game& g) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    void rules_tail(engine::Game& g) override;
    bool own_end_of_ball(engine::Game& g) override;
};

QuorvelRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void level_target_handler(engine::Game& g, uint8_t colour);
void quorvel_ramps_handler(engine::Game& g, uint8_t colour);
void mine_and_lock_handler(engine::Game& g, uint8_t colour);
void lolly_pop_handler(engine::Game& g, uint8_t colour);
void ouch_handler(engine::Game& g, uint8_t colour);
void level_two_gem_handler(engine::Game& g, uint8_t colour);
void spiked_pit_handler(engine::Game& g, uint8_t colour);
void spring_handler(engine::Game& g, uint8_t colour);
void level_three_gem_handler(engine::Game& g, uint8_t colour);
void brains_gem_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void plot_lamp(engine::Game& g, int n);
void quorvel_target_contact(engine::Game& g, int slot, uint8_t colour);
void quorvel_rules_tail(engine::Game& g);
void cycle_level_palette(engine::Game& g);
void load_level_palette(engine::Game& g);
void show_final_overlay(engine::Game& g, bool show);
// The map thresholds back to normal, or opened.
void thresholds_normal(engine::Game& g);
void thresholds_opened(engine::Game& g);
// The main loop's blocks 2-4 (chase, force fields, ride).
void level_one_chase(engine::Game& g);
void force_fields(engine::Game& g);
void ramp_ride(engine::Game& g);
void quorvel_end_of_ball(engine::Game& g);

}  // namespace tables::quorvel
