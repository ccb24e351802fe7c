// VORLAN's rules: the table's own variables, the element handlers that its trigger colours
// reach, the rail gate, and the blocks it runs inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/shared/map_cells.h"
#include "tables/vorlan/rule_data.h"
#include "tables/vorlan/state.h"

namespace tables::vorlan {

// The kick-out holes' timers, one per hole.
enum HoleTimer : uint8_t { kAbyssTimer = 0, kLowerLockTimer = 1, kLockHoleTimer = 2 };

class VorlanRules : public shared::SecondSeriesRules {
public:
    // ---- table variables (shared by the players) ----
    uint16_t ten_million_window = 0;        // frames left (420 when lit)
    uint16_t planet_advance_window = 0;     // frames left (360)
    uint16_t flyby_million_window = 0;      // frames left (600)
    uint16_t hyperspace_bonus_counter = 0;  // frames towards the 500,000 toggle at 1200
    std::array<engine::KickoutTimer, 3> kickout_timer{};  // by HoleTimer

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

VorlanRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

using engine::set_lamp;
using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;

// The 22 map points of the rail gate; each is written together with the point below it.
extern const std::array<shared::MapPoint, 22> RailGateCells;
constexpr uint8_t kRailGateClosed = 0xB0, kRailGateOpen = 0x01;
// Writes the gate of the current player (abyss_accessible) into the map.
void rail_gate_update(engine::Game& g);

// ---- the element handlers, by trigger colour ----
// Handlers for colours AAh-103h (index colour - AAh).
extern const engine::TriggerJumpTable TriggerJumpTable;
void multiplier_lanes_handler(engine::Game& g, uint8_t colour);
void comet_asteroid_ramp_handler(engine::Game& g, uint8_t colour);
void hyperspace_handler(engine::Game& g, uint8_t colour);
void lock_hole_handler(engine::Game& g, uint8_t colour);
void station_flyby_handler(engine::Game& g, uint8_t colour);
void award_level_hole_handler(engine::Game& g, uint8_t colour);
void abyss_hole_handler(engine::Game& g, uint8_t colour);
void vorlan_outlanes_handler(engine::Game& g, uint8_t colour);
void bullseye_targets_handler(engine::Game& g, uint8_t colour);

}  // namespace tables::vorlan
