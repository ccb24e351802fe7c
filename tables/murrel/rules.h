// MURREL's rules: the table's own variables, the element handlers its trigger colours reach,
// the common exit, the bumper hook, the palette chases, its blocks inside the engine's main
// loop and its own end of ball.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/sprites.h"
#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/murrel/state.h"
#include "tables/shared/playfield_animation.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/spinner.h"

namespace tables::murrel {

// The spinner's six frames at (28,148), 32 x 26 points: the blade across the lane at six
// angles over the picture, keeping the spinner's trigger colour and the walls of the box.
std::vector<display::PlanarSprite> make_spinner_frames();

class MurrelRules : public engine::TableRules {
public:
    MurrelRules();
    // ---- table variables (shared by the players) ----
    engine::KickoutTimer kickout_timer;     // the sink hole's
    uint8_t target_pair_window = 0;         // frames left to hit the other target of the pair
    uint8_t target_pair_bits = 0;           // bit 0 left target, bit 1 right target
    std::array<uint8_t, 2> switch_repeat_timer{};  // lower, middle switch
    uint16_t hit_count = 0;                 // the bonus count of the ball
    std::array<uint8_t, 2> chase_step = {9, 9};    // the two palette chases (9: idle)
    uint8_t chase_toggle = 0;               // the chases run every other frame
    uint8_t lane_change_latch = 0;          // a held flipper key rotates the targets once
    shared::SpinnerState spinner;
    shared::PlayfieldAnimationState spinner_animation;
    std::vector<display::PlanarSprite> spinner_frames;
    // Contacts handed to each element handler so far, by colour - AAh, and hook contacts by
    // colour - D0h (for the play check).
    std::array<uint32_t, 86> element_hits{};
    std::array<uint32_t, 3> hook_hits{};

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void launch_rules(engine::Game& g) override;
    void lane_change(engine::Game& g) override;
    void drawing_rules(engine::Game& g) override;
    int16_t extra_ball_gravity(engine::Game& g, int slot) override;
    void rules_tail(engine::Game& g) override;
    bool own_end_of_ball(engine::Game& g) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override;
};

MurrelRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;
using engine::set_lamp;

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void murrel_cooldown_only_handler(engine::Game& g, uint8_t colour);
void target_pair_handler(engine::Game& g, uint8_t colour);
void kickback_arm_handler(engine::Game& g, uint8_t colour);
void five_targets_handler(engine::Game& g, uint8_t colour);
void counter_lane_handler(engine::Game& g, uint8_t colour);
void lower_switch_handler(engine::Game& g, uint8_t colour);
void middle_switch_handler(engine::Game& g, uint8_t colour);
void upper_switch_handler(engine::Game& g, uint8_t colour);
void murrel_sink_hole_handler(engine::Game& g, uint8_t colour);
void murrel_spinner_handler(engine::Game& g, uint8_t colour);
void murrel_kickback_handler(engine::Game& g, uint8_t colour);
void murrel_deflector_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void murrel_rules_tail(engine::Game& g);
void murrel_bumper_contact(engine::Game& g, int slot, uint8_t colour);
// One step of palette chase `chase` (0: colours A0h, A2h ... AEh; 1: A1h ... AFh).
void palette_chase(engine::Game& g, int chase);
// Colours A0h-AFh dim.
void reset_chase_colours(engine::Game& g);
void murrel_end_of_ball(engine::Game& g);

constexpr uint8_t kChaseFirst = 0xA0;
constexpr std::array<uint8_t, 3> kChaseLit = {0x3F, 0x3F, 0x3F};
constexpr std::array<uint8_t, 3> kChaseDim = {7, 4, 2};

}  // namespace tables::murrel
