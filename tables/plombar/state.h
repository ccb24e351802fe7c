// PLOMBAR's rule fields inside the current player's state block, after the lamp list, in
// their fixed order. The block is swapped between players by the end of the ball, so the
// fields are read and written in place through small little-endian references.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/second_series_rules.h"

namespace tables::plombar {

// kLampCount fixes where the rule fields begin: the lamp list holds a leading byte, then lamps 1
// to 63, then the FFh end byte.
constexpr int kLampCount = 63;

using shared::FieldArray;
using shared::FieldRef;

// Byte offsets of the rule fields within the player block.
namespace off {
// Together with the assert below (lock_lit == 70), this pins kLampList to 5, since 5 + 1 + 63 puts
// the FFh byte at 69.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// Each offset is the previous one plus the previous field's width, and every width matches the
// FieldRef or FieldArray type declared below. Changing a type therefore means changing the step
// that follows it.
constexpr size_t lock_lit = kLampListEnd + 1;
constexpr size_t multiball_ready = lock_lit + 1;
constexpr size_t game_lane_flags = multiball_ready + 1;
// game_lane_flags, chest_gate_states and multiplier_lane_flags take four one-byte entries each:
// bytes 72–75, 76–79 and 80–83.
constexpr size_t chest_gate_states = game_lane_flags + 4;
constexpr size_t multiplier_lane_flags = chest_gate_states + 4;
constexpr size_t bonus_multiplier = multiplier_lane_flags + 4;
constexpr size_t clown_flags = bonus_multiplier + 2;
// bumper_value starts at 92 and jackpot_value at 96, four bytes each, matching their
// FieldRef<uint32_t> members.
constexpr size_t bumper_value = clown_flags + 6;
constexpr size_t jackpot_value = bumper_value + 4;
constexpr size_t bumper_value_shown = jackpot_value + 4;
constexpr size_t lane_change_latch = bumper_value_shown + 2;
constexpr size_t locks_made = lane_change_latch + 1;
constexpr size_t junk_heap_open = locks_made + 1;
constexpr size_t superball_window = junk_heap_open + 2;
constexpr size_t skateboard_millions_window = superball_window + 2;
constexpr size_t jackpot_lit = skateboard_millions_window + 2;
constexpr size_t paint_shop_visits = jackpot_lit + 2;
constexpr size_t display_toy_level = paint_shop_visits + 2;
constexpr size_t assembly_line_level = display_toy_level + 2;
constexpr size_t junk_heap_level = assembly_line_level + 2;
constexpr size_t title_letter_count = junk_heap_level + 2;
// kEnd works out to 122, so 21 of the 143 bytes of the block stay unused after the last field.
constexpr size_t kEnd = title_letter_count + 2;
}  // namespace off

// Both asserts fail the build if a change to the lamp count or to a field width moves the fields
// away from 70 or past the end of the block.
constexpr uint16_t kPlayerStateSize = 143;
static_assert(off::lock_lit == 70, "the rule fields follow the lamp list");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The fields of the routines shared with the tables built on this rule layout.
inline constexpr shared::SharedOffsets kSharedFields = {
    off::lock_lit,     off::multiball_ready, off::multiplier_lane_flags, off::bonus_multiplier,
    off::bumper_value, off::jackpot_value,   off::bumper_value_shown,    off::lane_change_latch,
    off::locks_made,   off::jackpot_lit};

// The rule fields of one player block.
struct PlayerFields {
    // The view stores positions in the block, not values. It therefore reads whatever player's
    // data the block holds at the moment a field is used.
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Every member is bound to its offset here. A field added to the layout needs an offset, a
    // member and an entry in this list.
    explicit PlayerFields(uint8_t* b)
        : lock_lit(b + off::lock_lit),
          multiball_ready(b + off::multiball_ready),
          game_lane_flags(b + off::game_lane_flags),
          chest_gate_states(b + off::chest_gate_states),
          multiplier_lane_flags(b + off::multiplier_lane_flags),
          bonus_multiplier(b + off::bonus_multiplier),
          clown_flags(b + off::clown_flags),
          bumper_value(b + off::bumper_value),
          jackpot_value(b + off::jackpot_value),
          bumper_value_shown(b + off::bumper_value_shown),
          lane_change_latch(b + off::lane_change_latch),
          locks_made(b + off::locks_made),
          junk_heap_open(b + off::junk_heap_open),
          superball_window(b + off::superball_window),
          skateboard_millions_window(b + off::skateboard_millions_window),
          jackpot_lit(b + off::jackpot_lit),
          paint_shop_visits(b + off::paint_shop_visits),
          display_toy_level(b + off::display_toy_level),
          assembly_line_level(b + off::assembly_line_level),
          junk_heap_level(b + off::junk_heap_level),
          title_letter_count(b + off::title_letter_count) {}

    FieldRef<uint8_t> lock_lit;
    FieldRef<uint8_t> multiball_ready;
    // The array members cover consecutive one-byte entries starting at their offset, so indexes
    // 0–3 of game_lane_flags are bytes 72–75.
    FieldArray<uint8_t, 4> game_lane_flags;
    FieldArray<uint8_t, 4> chest_gate_states;
    FieldArray<uint8_t, 4> multiplier_lane_flags;
    // The multi-byte fields read and write two or four bytes in place, so writing one never
    // touches its neighbours as long as the offsets above keep their widths.
    FieldRef<uint16_t> bonus_multiplier;
    FieldArray<uint8_t, 6> clown_flags;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint16_t> bumper_value_shown;
    FieldRef<uint8_t> lane_change_latch;
    FieldRef<uint8_t> locks_made;
    FieldRef<uint16_t> junk_heap_open;
    FieldRef<uint16_t> superball_window;
    FieldRef<uint16_t> skateboard_millions_window;
    FieldRef<uint16_t> jackpot_lit;
    FieldRef<uint16_t> paint_shop_visits;
    FieldRef<uint16_t> display_toy_level;
    FieldRef<uint16_t> assembly_line_level;
    FieldRef<uint16_t> junk_heap_level;
    FieldRef<uint16_t> title_letter_count;
};

}  // namespace tables::plombar
