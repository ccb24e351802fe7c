// ZIRAWEN's rules: the table's own variables, the element handlers that its trigger colours
// reach, its common exit (the special events), its bumper hook, and the blocks it runs
// inside the engine's main loop and end of ball.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/sprites.h"
#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/shared/playfield_animation.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/second_series_rules.h"
#include "tables/zirawen/rule_data.h"
#include "tables/zirawen/state.h"

namespace tables::zirawen {

using shared::kBlinking;
using shared::kLarge;
using shared::kLit;
using shared::kMedium;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;
using shared::Message;

// The kick-out timers: the STEGOSAURUS and ALLOSAURUS holes share one, the cavern has its
// own, the egg hole and the left saucer share the third.
enum HoleTimer : uint8_t { kKickoutPairTimer = 0, kCavernTimer = 1, kSaucerPairTimer = 2 };

// The dinosaur lights' bits in dinosaur_bits.
enum DinosaurBit : uint8_t {
    kStegosaurusBit = 0x01,
    kAllosaurusBit = 0x02,
    kLeftSaucerBit = 0x04,
    kLeftRampBit = 0x08,
    kRightRampBit = 0x10,
    kVolcanoBit = 0x20,
    kAllDinosaurs = 0x3F,
};

// The parts of the elements that share a colour (and the skill shot), for the play check.
enum Part : uint8_t {
    kLeftBank,
    kRightBank,
    kStegosaurusHole,
    kAllosaurusHole,
    kEggHole,
    kLeftSaucer,
    kLeftRamp,
    kRightRamp,
    kBullseye,
    kLowerTarget,
    kVolcanoLeft,
    kVolcanoRight,
    kPopBumpers,
    kSlingshots,
    kSkillShot,
    kPartCount,
};

class ZirawenRules : public shared::SecondSeriesRules {
public:
    // ---- table variables (shared by the players) ----
    uint8_t dinosaur_bits = 0;
    uint8_t volcano_halves = 0;
    uint8_t volcano_window = 0;
    uint8_t plunger_gate_closed = 0;
    uint16_t animation_frame_count = 0;
    uint8_t animation_step = 0;
    uint8_t animation_redraw = 0;
    std::array<engine::KickoutTimer, 3> kickout_timer{};  // by HoleTimer
    // STAMPEDE's own flag: award shots score 500,000 while it is set and no multiball runs
    // (it is kept apart from extra_balls_in_play, which counts the balls of a multiball).
    uint8_t stampede_running = 0;
    // The MULTI-PLAY bonus item of the tally that runs, taken in the tally's first step.
    uint8_t multi_play_item = 0;
    uint32_t multi_play_item_value = 0;
    // Contacts of each part of the shared colours (for the play check).
    std::array<uint32_t, kPartCount> part_hits{};
    shared::PlayfieldAnimationState animation;
    // The playfield animation's six frames (TableAnimationFrames, from the table's data).
    std::array<display::PlanarSprite, 6> animation_frames{};

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    void drain_rules(engine::Game& g, int slot, bool multiball_ended) override;
    void bonus_cut_short(engine::Game& g) override;
    void drawing_rules(engine::Game& g) override;
    void rules_tail(engine::Game& g) override;
    void ball_end_rules(engine::Game& g, BallEnd at) override;
    void bonus_tally_rules(engine::Game& g, uint16_t frame, uint16_t& slot_end) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override;
    void timed_mode_ended(engine::Game& g, uint8_t mode) override;
};

ZirawenRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void cavern_handler(engine::Game& g, uint8_t colour);
void zirawen_target_banks_handler(engine::Game& g, uint8_t colour);
void zirawen_kickout_holes_handler(engine::Game& g, uint8_t colour);
void egg_saucers_handler(engine::Game& g, uint8_t colour);
void zirawen_ramps_handler(engine::Game& g, uint8_t colour);
void zirawen_bullseye_handler(engine::Game& g, uint8_t colour);
void volcano_loop_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
// Returns true when the shot was taken by MULTI-PLAY (or STAMPEDE) and the caller skips
// its own award.
bool multi_play_award_check(engine::Game& g);
void advance_trex_lights(engine::Game& g);
void special_event_check(engine::Game& g);
void plunger_gate_update(engine::Game& g);
// The multiball release from the cavern (the ball slots written here).
void release_multiball(engine::Game& g);
// The dinosaur lights' lamps (30-35) as dinosaur_bits says.
void show_dinosaur_lamps(engine::Game& g);
// The playfield animation's step of one frame.
void animate_playfield(engine::Game& g);

// The eruption that the lit volcano loop adds to its 2,000,000, so that the shot pays the
// 12,000,000 its texts promise.
constexpr uint32_t kEruptionAward = 10000000;
constexpr uint16_t kAnimationPeriod = 800;

}  // namespace tables::zirawen
