// KESTRILL's rules: the table's own variables, the element handlers that its trigger colours
// reach, and the blocks it runs inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/kestrill/rule_data.h"
#include "tables/kestrill/state.h"

namespace tables::kestrill {

// The kick-out holes' timers, one per hole.
enum HoleTimer : uint8_t { kBaseCampTimer = 0, kLionsDenTimer = 1, kLockTimer = 2, kWaterHoleTimer = 3 };

class KestrillRules : public shared::SecondSeriesRules {
public:
    // ---- table variables (shared by the players) ----
    std::array<uint16_t, 2> path_windows{};  // left and right end of the mountain path
    std::array<engine::KickoutTimer, 4> kickout_timer{};  // by HoleTimer

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void after_sound_rules(engine::Game& g) override;
    void drain_rules(engine::Game& g, int slot, bool multiball_ended) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void lane_change(engine::Game& g) override;
    void release_balls_rules(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
};

KestrillRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

using engine::set_lamp;
using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;

// ---- the element handlers, by trigger colour ----
// Handlers for colours AAh-103h (index colour - AAh).
extern const engine::TriggerJumpTable TriggerJumpTable;
void path_end_handler(engine::Game& g, uint8_t colour);
void water_hole_handler(engine::Game& g, uint8_t colour);
void passage_hole_handler(engine::Game& g, uint8_t colour);
void cat_targets_handler(engine::Game& g, uint8_t colour);
void multiplier_lanes_handler(engine::Game& g, uint8_t colour);
void millions_ramp_handler(engine::Game& g, uint8_t colour);
void zebra_ramp_handler(engine::Game& g, uint8_t colour);
void lock_hole_handler(engine::Game& g, uint8_t colour);
void base_camp_target_handler(engine::Game& g, uint8_t colour);
void lions_den_handler(engine::Game& g, uint8_t colour);
void outlanes_handler(engine::Game& g, uint8_t colour);

// The multiball relaunch: a ball resting in the shooter lane while slot 0 is empty or extra
// balls are in play is sent up again and lights the lion's den extra ball.
void relaunch_balls(engine::Game& g);

}  // namespace tables::kestrill
