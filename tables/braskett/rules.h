// BRASKETT's rules: the table's own variables, the element handlers its trigger colours
// reach, the common exit advance_colour_mode, light_ball_lock, the bumper hook, the spinner,
// the lamp shows and its blocks inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "display/sprites.h"
#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/braskett/rule_data.h"
#include "tables/braskett/state.h"
#include "tables/shared/playfield_animation.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/spinner.h"

namespace tables::braskett {

constexpr uint16_t kNoSkillLane = 0xFFFF;
// The hole timers, in the order of kickout_timer.
enum HoleTimer : uint8_t { kTreasureTimer = 0, kCaveTimer = 1 };

// The spinner's six frames at (228,136), 28 x 19 points: the blade at six angles over the
// picture, keeping the spinner's trigger colour and the walls of the box.
std::vector<display::PlanarSprite> make_spinner_frames();

class BraskettRules : public engine::TableRules {
public:
    BraskettRules();
    // ---- table variables (shared by the players) ----
    uint8_t award_counter = 0;
    uint8_t jackpot_mode = 0;
    uint8_t treasure_award_given = 0;
    uint8_t rainbow_halves = 0;
    uint8_t rainbow_window = 0;
    uint8_t leprechaun_bits = 0;
    uint16_t leprechaun_sets = 0;
    uint8_t flashing_bullseye = 0;
    uint16_t bullseye_flash_timer = 0;
    std::array<engine::KickoutTimer, 2> kickout_timer{};  // treasure hole, cave
    uint16_t skill_lane = 2;
    uint16_t lamp_show = 0;
    uint16_t lamp_show_frames = 0;
    std::array<LampListBytes, 3> lamp_show_lists = LampShowLists;
    uint8_t lane_change_latch = 0;
    shared::SpinnerState spinner;
    shared::PlayfieldAnimationState spinner_animation;
    std::vector<display::PlanarSprite> spinner_frames;
    // The message the rules started last.
    shared::ShownMessage shown;
    // Contacts handed to each element handler so far, by colour - AAh, and scoring hook
    // calls: pop bumpers 1-3, then the slingshots (for the play check).
    std::array<uint32_t, 90> element_hits{};
    std::array<uint32_t, 4> hook_hits{};
    // Visits of each element, by Visit (for the play check).
    enum Visit : uint8_t {
        kTopLanes, kTreasureHole, kCave, kGreenBullseye, kPurpleBullseye, kThirdBullseye, kRightRainbow,
        kTopLeftRainbow, kSpinner, kDropTargets, kSkyRampEntrance, kSkyRamp, kInlanes, kLeftOutlane,
        kRightOutlane, kUpperReturn, kVisits
    };
    std::array<uint32_t, kVisits> visits{};

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void drain_rules(engine::Game& g, int slot, bool multiball_ended) override;
    void launch_rules(engine::Game& g) override;
    void bonus_cut_short(engine::Game& g) override;
    void lane_change(engine::Game& g) override;
    std::span<uint8_t> lamps_to_animate(engine::Game& g, std::span<uint8_t> player) override;
    void drawing_rules(engine::Game& g) override;
    void rules_tail(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override;
    void timed_mode_stopped(engine::Game& g, uint8_t mode) override;
};

BraskettRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void sky_ramp_handler(engine::Game& g, uint8_t colour);
void sky_ramp_entry_handler(engine::Game& g, uint8_t colour);
void braskett_b1_entry(engine::Game& g, uint8_t colour);
void treasure_hole_handler(engine::Game& g, uint8_t colour);
void cave_hole_handler(engine::Game& g, uint8_t colour);
void braskett_top_lanes_handler(engine::Game& g, uint8_t colour);
void rainbow_lane_handler(engine::Game& g, uint8_t colour);
void green_bullseye_handler(engine::Game& g, uint8_t colour);
void braskett_d1_entry(engine::Game& g, uint8_t colour);
void braskett_d0_entry(engine::Game& g, uint8_t colour);
void braskett_spinner_handler(engine::Game& g, uint8_t colour);
void braskett_drop_targets_handler(engine::Game& g, uint8_t colour);
void braskett_b3_entry(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void advance_colour_mode(engine::Game& g);
void light_ball_lock(engine::Game& g);
// The treasure hole's random award, chosen by award_counter.
void random_award(engine::Game& g);
// The award row award_counter and the player's state choose (1-13).
int random_award_index(engine::Game& g);
// Timed mode m for `seconds` (mode_tick as given); a running super spins loses its lamp.
void start_timed_mode(engine::Game& g, uint8_t mode, uint16_t seconds, int16_t tick);
void braskett_bumper_contact(engine::Game& g, int slot, uint8_t colour);

}  // namespace tables::braskett
