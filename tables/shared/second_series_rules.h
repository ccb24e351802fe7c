// Rule routines that PLOMBAR and the second-series tables built on its rule layout share,
// each with the values, texts, lamps and sounds of the table that runs it: the messages the
// rules start, a two-ended path, the passage hole, the lock hole with its multiball, the
// millions ramp and its jackpot, the outlanes, the multiplier lanes and the blocks around
// them (lane change, bumper value display, the end of a multiball).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "engine/variables.h"
#include "tables/shared/rule_kit.h"

namespace tables::shared {

// The rules of a table that uses these routines: the message they started last (for the
// tests and the harness) and the contacts handed to each element handler (for the play
// check).
class SecondSeriesRules : public engine::TableRules {
public:
    shared::ShownMessage shown;
    // By colour - AAh.
    std::array<uint32_t, 90> element_hits{};
};

SecondSeriesRules& series_rules(engine::Game& g);

// ---- messages, kept in the rules' `shown` ----
void show_message(engine::Game& g, const Message& m);
void show_message_and_append(engine::Game& g, const Message& m, std::string_view text, uint16_t at);
void append_medium(engine::Game& g, std::string_view text, uint16_t offset);
void append_number(engine::Game& g, uint32_t value, uint16_t offset);
// The scanned ball goes to (x, y) with the velocity (ball_override).
void place_ball(engine::Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy);

// A handler that also counts its contacts (SecondSeriesRules::element_hits).
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = counted_in<series_rules, H>;

// ---- named variables for the harness ----
// The hole timers as "kickout_timer[i]", each also registered with the engine's hole handling.
template <size_t N>
void add_hole_timers(engine::VarRegistry& v, engine::Game& g, std::array<engine::KickoutTimer, N>& timers) {
    for (size_t i = 0; i < N; ++i) {
        v.add("kickout_timer[" + std::to_string(i) + "]", timers[i].value);
        engine::register_kickout_timer(g, timers[i]);
    }
}

// ---- the player fields these routines use, at the table's offsets in the player block ----
struct SharedOffsets {
    size_t lock_lit, multiball_ready, multiplier_lane_flags, bonus_multiplier, bumper_value, jackpot_value,
        bumper_value_shown, lane_change_latch, locks_made, jackpot_lit;
};
struct SharedFields {
    SharedFields(engine::Game& g, const SharedOffsets& o);
    FieldRef<uint8_t> lock_lit;
    FieldRef<uint8_t> multiball_ready;
    FieldArray<uint8_t, 4> multiplier_lane_flags;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint16_t> bumper_value_shown;
    FieldRef<uint8_t> lane_change_latch;
    FieldRef<uint8_t> locks_made;
    FieldRef<uint16_t> jackpot_lit;
};

// Where a hole puts the ball out.
struct Eject {
    int16_t x, y, vx, vy;
    uint8_t cooldown;
};
// A kick-out hole's lamp is lit only while the hole holds a ball: a hold that ended without
// its eject (the engine empties the timer of a ball it lost) puts the lamp out too.
struct HoleLamp {
    const engine::KickoutTimer* timer;
    int lamp;
};
void hole_lamps_follow_their_timers(engine::Game& g, std::initializer_list<HoleLamp> holes);

// ---- a two-ended path: one end opens a window, the other end inside it pays ----
struct PathForm {
    uint8_t left_colour;  // the other end has the next colour
    Message award;
    uint8_t bonus_item;
};
// `windows`: the frames left of the windows of the left and right end (120 when opened).
void path_end(engine::Game& g, uint8_t colour, std::array<uint16_t, 2>& windows, const PathForm& form);

// ---- the passage hole: pays, then sends the ball on, one way when it is open ----
struct PassageHoleForm {
    int hole_lamp;           // lit while the hole holds a ball
    size_t open_at;          // the word in the player block: 1 = open
    int open_lamp;           // blinking while open; unlit when the hole sends the ball on
    Eject open, closed;
    uint8_t open_level;      // the level the ball leaves on when sent on
    void (*when_open)(engine::Game&);  // after the open eject, before its text (may be null)
    std::string_view open_text, closed_text;
    uint8_t text_colour;
};
void passage_hole(engine::Game& g, uint8_t colour, engine::KickoutTimer& timer, const PassageHoleForm& form);

// ---- the lock hole: two locks, multiball ready, the release; else the bumper value ----
struct LockHoleForm {
    SharedOffsets fields;
    int hole_lamp;                       // lit while the hole holds a ball (0: none)
    Eject eject;
    void (*when_locked)(engine::Game&);  // after a lock (may be null)
};
void lock_hole(engine::Game& g, uint8_t colour, engine::KickoutTimer& timer, const LockHoleForm& form);

// ---- the millions ramp: an award on the ramp level, millions in its window, the jackpot ----
struct MillionsRampForm {
    SharedOffsets fields;
    size_t window_at;        // the word in the player block: frames left of the millions window
    int window_lamp;         // blinking while the window runs
    uint8_t bonus_item;
    void (*lights)(engine::Game&);        // what every pass lights, before the award
    uint32_t (*factor)(engine::Game&);   // the award is multiplied by this (null: 1)
    std::string_view text, millions_text;
    uint8_t text_colour;
};
void millions_ramp(engine::Game& g, const MillionsRampForm& form);
// 30,000,000 (the player's jackpot value), the jackpot lamp 1 unlit.
void jackpot_award(engine::Game& g, const SharedOffsets& fields);

// ---- the outlanes: 500,000, also while tilted ----
// `sound` is played at once at `rate`.
void outlanes(engine::Game& g, uint16_t sound, uint16_t rate = 4000);

// ---- the multiplier lanes: all four raise the bonus multiplier ----
struct MultiplierLanesForm {
    SharedOffsets fields;
    std::array<int16_t, 3> below;  // lane by the ball's x: below these, else the last lane
    uint16_t new_lane_sound;
    uint16_t sweep_replay;         // the falling sweep of a completion
    uint8_t sweep_counter;
    int multiplier_lamp_base;      // lamp base + m lit for a multiplier m (0: no lamps)
    // What a completion lights instead of raising the multiplier (null: the multiplier is
    // raised, up to 4).
    void (*completed)(engine::Game&) = nullptr;
};
void multiplier_lanes(engine::Game& g, const MultiplierLanesForm& form);

// ---- blocks inside the engine ----
// frame_rules: a new bumper value is shown.
void show_new_bumper_value(engine::Game& g, const SharedOffsets& fields);
// The end of a multiball (the last extra ball drained, or the ball ended): the jackpot is
// no longer lit.
void end_multiball(engine::Game& g, const SharedOffsets& fields);
// release_balls: the lock is no longer lit or ready; the jackpot is lit.
void lock_released(engine::Game& g, const SharedOffsets& fields);

}  // namespace tables::shared
