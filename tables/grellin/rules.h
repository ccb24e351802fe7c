// GRELLIN's rules: the table's own variables, the element handlers that its trigger colours
// reach, its bumper hook and common exit, the timed-mode scheduler and the blocks it runs
// inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/grellin/rule_data.h"
#include "tables/grellin/state.h"
#include "tables/shared/rule_kit.h"

namespace tables::grellin {

// The hole timers, in the order of kickout_timer.
enum HoleTimer : uint8_t { kSunkenShipTimer = 0, kEelNestTimer = 1, kCoralReefTimer = 2, kAirPocketTimer = 3 };

constexpr uint16_t kNoSkillLane = 0xFFFF;

class GrellinRules : public engine::TableRules {
public:
    // ---- global rule variables (one copy for all players) ----
    std::array<uint8_t, 4> top_lane_flags = {2, 2, 2, 2};  // 1 made, 2 not made
    uint16_t skill_lane = 0;
    uint8_t lane_change_latch = 0;
    uint16_t play_frames = 0;
    uint32_t millions_value = 1000000;
    uint8_t three_ramp_count = 0;
    uint8_t mode_ramps = 0;
    uint8_t air_award_skip = 0;
    std::array<engine::KickoutTimer, 4> kickout_timer{};  // by HoleTimer
    // Contacts handed to each element handler so far, by colour - AAh (for the play check).
    std::array<uint32_t, 90> element_hits{};
    // Bumper hook calls that scored: pop bumpers 1-3, then the slingshots (for the play check).
    std::array<uint32_t, 4> hook_hits{};

    // ---- the message the rules started last ----
    shared::ShownMessage shown;

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    void rules_tail(engine::Game& g) override;
    void timed_mode_stopped(engine::Game& g, uint8_t mode) override;
};

GrellinRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void grellin_sink_holes_handler(engine::Game& g, uint8_t colour);
void grellin_ramps_handler(engine::Game& g, uint8_t colour);
void coral_reef_hole_handler(engine::Game& g, uint8_t colour);
void stingray_handler(engine::Game& g, uint8_t colour);
void sweep_sound_handler(engine::Game& g, uint8_t colour);
void air_pocket_hole_handler(engine::Game& g, uint8_t colour);
void grellin_top_lanes_handler(engine::Game& g, uint8_t colour);
void grellin_drop_targets_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void grellin_bumper_contact(engine::Game& g, int slot, uint8_t colour);
void grellin_rules_tail(engine::Game& g);
void schedule_timed_modes(engine::Game& g);
void millions_hole_award(engine::Game& g);
// Starts timed mode m for its time (mode_tick as given; the scheduled modes light their lamp).
void start_timed_mode(engine::Game& g, uint8_t mode, int16_t tick);
// A mode won: timed_mode, mode_seconds and mode_tick 0.
void end_timed_mode(engine::Game& g);

}  // namespace tables::grellin
