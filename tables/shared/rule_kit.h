// What every table's rules are written with: rule fields inside the player block, lamp
// states, messages with their place, effect, font and colour (remembered for the tests and
// the harness), and the two ways of asking for a sound.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game.h"
#include "engine/variables.h"

namespace tables::shared {

// The entry of a table of texts or values that a rule field picks. The index is clamped to
// the table, as the rules' own bounds keep it, so that a field set outside the values its
// rules give it (a script's `set`) picks the nearest entry instead of reading past the table.
template <class Table>
constexpr auto& entry_of(Table& table, int64_t index) {
    const int64_t last = int64_t(std::size(table)) - 1;
    return table[size_t(std::clamp<int64_t>(index, 0, last))];
}

// A handler that also counts its contacts in the rules' `element_hits` (by colour - AAh), for
// the play check: `RulesOf` is the table's rules_of.
template <auto RulesOf, engine::ElementHandler H>
void counted_in(engine::Game& g, uint8_t colour) {
    auto& hits = RulesOf(g).element_hits;
    ++hits[size_t(colour - engine::kFirstJumpColour) % hits.size()];
    H(g, colour);
}

// The ball a handler works on, as the scan hands it over (CurrentBall): position, velocity,
// level and trigger cooldown; `override` is set when the handler moved it or changed its
// velocity.
struct Ball {
    explicit Ball(engine::Game& g)
        : x(g.CurrentBall.x), y(g.CurrentBall.y), vx(g.CurrentBall.vx), vy(g.CurrentBall.vy),
          level(g.CurrentBall.level), element_cooldown(g.element_cooldown), override(g.ball_override) {}
    int16_t &x, &y, &vx, &vy;
    uint8_t& level;
    uint8_t& element_cooldown;
    uint8_t& override;
};

// One unsigned little-endian field of 1, 2 or 4 bytes inside a byte block (the player block
// is swapped between players by the end of the ball, so the fields are used in place).
template <typename T>
class FieldRef {
public:
    explicit FieldRef(uint8_t* at) : p_(at) {}
    FieldRef(const FieldRef&) = default;
    operator T() const {
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v = T(v | T(T(p_[i]) << (8 * i)));
        return v;
    }
    FieldRef& operator=(T v) {
        for (size_t i = 0; i < sizeof(T); ++i) p_[i] = uint8_t(v >> (8 * i));
        return *this;
    }
    FieldRef& operator=(const FieldRef& o) { return *this = T(o); }
    FieldRef& operator+=(T v) { return *this = T(T(*this) + v); }
    FieldRef& operator-=(T v) { return *this = T(T(*this) - v); }
    FieldRef& operator|=(T v) { return *this = T(T(*this) | v); }
    uint8_t* at() const { return p_; }

private:
    uint8_t* p_;
};

// A run of n equal fields.
template <typename T, size_t N>
class FieldArray {
public:
    explicit FieldArray(uint8_t* at) : p_(at) {}
    FieldRef<T> operator[](size_t i) const { return FieldRef<T>(p_ + i * sizeof(T)); }
    static constexpr size_t size() { return N; }
    uint8_t* at() const { return p_; }

private:
    uint8_t* p_;
};

// Registers the fields of a player block by name for the harness: a single field, or a
// run as "name[i]".
class FieldRegistrar {
public:
    FieldRegistrar(engine::VarRegistry& v, uint8_t* block) : v_(v), b_(block) {}
    void field(std::string_view name, size_t at, uint8_t width) { v_.add_bytes(name, b_ + at, width, false); }
    void run(std::string_view name, size_t at, size_t count, uint8_t width = 1) {
        for (size_t i = 0; i < count; ++i)
            field(std::string(name) + "[" + std::to_string(i) + "]", at + i * width, width);
    }

private:
    engine::VarRegistry& v_;
    uint8_t* b_;
};

// Lamp states of a LampList.
constexpr uint8_t kLit = 1, kUnlit = 2, kBlinking = 3;
uint8_t lamp(engine::Game& g, int n);
void set_lamps(engine::Game& g, int first, int last, uint8_t state);

// A message as the rules start it: text, start dot offset (before centring), effect, font
// (0 medium, 1 large) and the dot colour given for it (FFh: the message colour).
struct Message {
    std::string_view text;
    uint16_t offset;
    uint8_t effect;
    uint8_t font;
    uint8_t colour = 0xFF;
};
constexpr uint8_t kMedium = 0, kLarge = 1;

// The message the rules started last, with what was appended to it.
struct ShownMessage {
    std::string text;
    uint16_t offset = 0;
    uint8_t effect = 0, font = 0, colour = 0xFF;
    std::string appended;
    uint16_t append_offset = 0;
    uint8_t append_colour = 0xFF;
    uint32_t count = 0;  // messages started so far
};

// Starts a message in its dot colour (the colour goes back to FFh afterwards).
void show_message(engine::Game& g, ShownMessage& shown, const Message& m);
// Appends a text in the medium font in the current dot colour.
void append_medium(engine::Game& g, ShownMessage& shown, std::string_view text, uint16_t offset);
// A message with a text appended in the message's dot colour.
void show_message_and_append(engine::Game& g, ShownMessage& shown, const Message& m, std::string_view text,
                             uint16_t at);
// The value formatted into a field of blanks (a blank, then ten places, right-aligned).
void append_number(engine::Game& g, ShownMessage& shown, uint32_t value, uint16_t offset);

// Ball slot `to` takes the ball of slot `from` (position, velocity and their fractions,
// level, cooldown) and becomes active; `from` becomes inactive.
void move_ball_slot(engine::Game& g, int from, int to);
// Two ball slots trade their balls.
void swap_ball_slots(engine::Game& g, int a, int b);
// A ball in the shooter lane is in the slot the plunger launches: while slot 0 is free, the
// first of slots 1 to `slots` - 1 in the lane (on the playfield) moves there; while slot 0 is
// in the lane below another ball, the two trade slots. With two balls in the lane the plunger
// launches the upper one, then the lower one (pushing the lower one into the upper one, the
// launch would stop at it, and the two would stay in the lane for good).
void keep_shooter_lane_ball_launchable(engine::Game& g, int slots);

// A queued sound request, and a sample played at once at a rate.
void request_sound(engine::Game& g, uint16_t sample);
void sound_at_once(engine::Game& g, uint16_t sample, uint16_t rate);

}  // namespace tables::shared
