// TEMLOW's rules: the table's own variables, the element handlers that its trigger colours
// reach, its common exit, its bumper hook, the speedometer and the blocks it runs inside
// the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/shared/rule_kit.h"
#include "tables/temlow/rule_data.h"
#include "tables/temlow/state.h"

namespace tables::temlow {

using tables::shared::kBlinking;
using tables::shared::kLarge;
using tables::shared::kLit;
using tables::shared::kMedium;
using tables::shared::kUnlit;
using tables::shared::lamp;
constexpr uint8_t kSmall = 2;

// The kick-out timers: the two saucers of CCh share one, the curve hole and the pit share
// another, the blow-out hole has its own.
enum HoleTimer : uint8_t { kSaucerTimer = 0, kCurvePitTimer = 1, kBlowoutTimer = 2 };

// The parts of the elements that share a colour, for the play check (reached counts).
enum Part : uint8_t {
    kExtraBallSaucer,
    kFinishLineSaucer,
    kPit,
    kCurveHole,
    kRightRamp,
    kLeftRamp,
    kRaceTrackGate,
    kOneWayGate,
    kPartCount,
};

class TemlowRules : public engine::TableRules {
public:
    // ---- table variables (shared by the players) ----
    uint16_t measured_speed = 0;
    uint8_t jackpot_lit = 0;
    uint8_t pit_stop_lit = 0;
    uint8_t left_ramp_flag = 0;
    std::array<engine::KickoutTimer, 3> kickout_timer{};  // by HoleTimer
    // The speedometer's reading as last drawn (for the tests and the harness).
    uint16_t speedometer_shown = 0;
    // Contacts handed to each element handler so far, by colour - AAh, and awards or passes
    // of the parts that share a colour (for the play check).
    std::array<uint32_t, 90> element_hits{};
    std::array<uint32_t, kPartCount> part_hits{};

    tables::shared::ShownMessage shown;

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void drain_rules(engine::Game& g, int slot, bool multiball_ended) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void rules_tail(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override;
};

TemlowRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void green_lights_handler(engine::Game& g, uint8_t colour);
void race_gate_handler(engine::Game& g, uint8_t colour);
void speed_trap_handler(engine::Game& g, uint8_t colour);
void leave_ramp_handler(engine::Game& g, uint8_t colour);
void temlow_targets_handler(engine::Game& g, uint8_t colour);
void extra_ball_finish_saucers_handler(engine::Game& g, uint8_t colour);
void curve_and_pit_handler(engine::Game& g, uint8_t colour);
void blowout_hole_handler(engine::Game& g, uint8_t colour);
void temlow_ramps_handler(engine::Game& g, uint8_t colour);
void outlanes_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
// Draws the last three characters of the number's ten-character text as speedometer digit
// sprites into both pages.
void draw_speedometer(engine::Game& g, uint16_t value);
// The timed mode ends (its number, seconds and tick all 0).
void end_timed_mode(engine::Game& g);

// The speedometer's digit places (the digit sprites are 12 × 14 points).
inline constexpr std::array<uint16_t, 3> kSpeedometerX = {116, 128, 140};
constexpr uint16_t kSpeedometerY = 83;

}  // namespace tables::temlow
