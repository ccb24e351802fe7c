// PLOMBAR's rules: the table's own variables, the element handlers that its trigger colours
// reach, and the blocks it runs inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/plombar/rule_data.h"
#include "tables/plombar/state.h"

namespace tables::plombar {

// The kick-out holes' timers (the junk heap entry and the junk heap hole share one).
enum HoleTimer : uint8_t { kJunkHeapTimer = 0, kDisplayToyTimer = 1, kLockTimer = 2, kSuperballTimer = 3 };

class PlombarRules : public shared::SecondSeriesRules {
public:
    // ---- table variables (shared by the players) ----
    std::array<uint16_t, 2> path_windows{};  // left and right end of the toy express
    uint8_t ramps_made = 0;                  // bit 0 paint shop, bit 1 skateboard, since the launch
    uint8_t ramps_level_raised = 0;
    uint16_t chest_gate_reset_request = 0;
    uint32_t toy_chest_value = 0;
    std::array<engine::KickoutTimer, 4> kickout_timer{};  // by HoleTimer

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void drain_rules(engine::Game& g, int slot, bool multiball_ended) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void lane_change(engine::Game& g) override;
    void release_balls_rules(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bonus_tally_end(engine::Game& g) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
};

PlombarRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- lamps, score, messages, sounds ----
using engine::set_lamp;
using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::request_sound;
using shared::set_lamps;
using shared::sound_at_once;
using shared::show_message;
using shared::append_medium;
using shared::append_number;

// ---- the element handlers, by trigger colour ----
using Handler = engine::ElementHandler;
// Handlers for colours AAh-103h (index colour - AAh).
extern const engine::TriggerJumpTable TriggerJumpTable;
void path_end_handler(engine::Game& g, uint8_t colour);
void game_lanes_handler(engine::Game& g, uint8_t colour);
void toy_chest_targets_handler(engine::Game& g, uint8_t colour);
void passage_hole_handler(engine::Game& g, uint8_t colour);
void clown_targets_handler(engine::Game& g, uint8_t colour);
void multiplier_lanes_handler(engine::Game& g, uint8_t colour);
void millions_ramp_handler(engine::Game& g, uint8_t colour);
void paint_shop_ramp_handler(engine::Game& g, uint8_t colour);
void lock_hole_handler(engine::Game& g, uint8_t colour);
void superball_lane_handler(engine::Game& g, uint8_t colour);
void award_level_hole_handler(engine::Game& g, uint8_t colour);
void junk_heap_hole_handler(engine::Game& g, uint8_t colour);
void outlanes_handler(engine::Game& g, uint8_t colour);
void cooldown_only_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void spell_next_letter(engine::Game& g);
void update_chest_gates(engine::Game& g);
void raise_assembly_line_level(engine::Game& g);

}  // namespace tables::plombar
