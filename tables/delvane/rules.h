// DELVANE's rules: the table's own variables, the element handlers that its trigger colours
// reach, the blocks it runs inside the engine's main loop and end of ball, and its gates,
// palettes and ICE-BREAKER digit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "display/sprites.h"
#include "display/table_data.h"
#include "engine/game.h"
#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/delvane/rule_data.h"
#include "tables/delvane/state.h"

namespace tables::delvane {

using shared::Ball;
using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;
using engine::set_lamp;

class DelvaneRules : public engine::TableRules {
public:
    // ---- table variables (shared by the players) ----
    uint16_t anti_gravity = 0;
    std::array<uint16_t, 2> super_implant_timers{};  // left, right
    uint8_t crypto_timer = 0;
    uint8_t plunger_gate_closed = 0;
    uint8_t lane_change_latch = 0;
    engine::KickoutTimer kickout_timer;  // the CPU HOG and TENSE DECK holes together
    // Contacts handed to each element handler so far, by colour - AAh (for the play check).
    std::array<uint32_t, 90> element_hits{};
    uint32_t bumper_hits = 0, slingshot_hits = 0;  // contacts of the bumper hook (for the play check)
    shared::ShownMessage shown;

    // ---- the table's palettes (8-bit components; the digits are the table's own sprites) ----
    std::span<const uint8_t> kernel_panic_palette;               // 256 colours
    std::array<std::span<const uint8_t>, 4> tense_deck_palettes;  // colours 0-159 are used
    void use_data(const display::TableData& d);

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void lane_change(engine::Game& g) override;
    int16_t extra_ball_gravity(engine::Game& g, int slot) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bonus_tally_rules(engine::Game& g, uint16_t frame, uint16_t& slot_end) override;
    void bonus_tally_end(engine::Game& g) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
};

DelvaneRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);
void show_message(engine::Game& g, const Message& m);

// ---- the element handlers, by trigger colour ----
using Handler = engine::ElementHandler;
extern const engine::TriggerJumpTable TriggerJumpTable;
void delvane_lanes_handler(engine::Game& g, uint8_t colour);
void implant_target_handler(engine::Game& g, uint8_t colour);
void ice_lanes_and_crypto_handler(engine::Game& g, uint8_t colour);
void ice_lane_targets_handler(engine::Game& g, uint8_t colour);
void crypto_rollover_handler(engine::Game& g, uint8_t colour);
void centre_targets_handler(engine::Game& g, uint8_t colour);
void implant_lighting_targets_handler(engine::Game& g, uint8_t colour);
void punk_targets_handler(engine::Game& g, uint8_t colour);
void cpu_hog_holes_handler(engine::Game& g, uint8_t colour);
void implant_lanes_handler(engine::Game& g, uint8_t colour);
void ice_breaker_handler(engine::Game& g, uint8_t colour);
void delvane_leave_ramp_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void plunger_gate_update(engine::Game& g);
void lower_gate_update(engine::Game& g);
void tense_deck_palette(engine::Game& g);
void show_ice_breaker_count(engine::Game& g, uint8_t count);

}  // namespace tables::delvane
