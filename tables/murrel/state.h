// MURREL's rule fields inside the current player's state block, after the lamp list of 66
// lamps, in their fixed order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::murrel {

using shared::FieldArray;
using shared::FieldRef;

// The lamp list in the player block is an order counter byte, these 66 lamp bytes and an FFh end
// byte, so the rule fields start three bytes past the lamps' own count.
constexpr int kLampCount = 66;
constexpr int kCountLampFirst = 51;  // the sixteen count lamps: palette lamps on B0h-BFh
constexpr int kCountLamps = 16;

// Byte offsets of the rule fields within the player block.
namespace off {
// Offset of the FFh end byte: the list's start, plus one counter byte, plus 66 lamps; with the
// static_assert below this puts the list's start at byte 5.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// Each offset is the previous one plus that field's width, so the fields are packed with no
// padding; the widths (1, 2 or 4 bytes) must match the FieldRef types in PlayerFields, and
// changing one width moves every later field.
constexpr size_t kickback_right_armed = kLampListEnd + 1;
constexpr size_t kickback_left_armed = kickback_right_armed + 1;
constexpr size_t lane_f5_value = kickback_left_armed + 1;
constexpr size_t lane_f6_value = lane_f5_value + 2;
constexpr size_t sink_hole_value = lane_f6_value + 2;
constexpr size_t pair_level = sink_hole_value + 2;
constexpr size_t bonus_multiplier = pair_level + 2;
constexpr size_t upper_switch_window = bonus_multiplier + 2;
constexpr size_t lane_pair_bits = upper_switch_window + 2;
constexpr size_t lane_hole_bits = lane_pair_bits + 1;
constexpr size_t extra_ball_conditions = lane_hole_bits + 1;
constexpr size_t bumper_value = extra_ball_conditions + 1;
constexpr size_t lane_pair_count = bumper_value + 4;
constexpr size_t five_target_flags = lane_pair_count + 2;
// One past the last byte used; with the widths above this works out to byte 101.
constexpr size_t kEnd = five_target_flags + 5;
}  // namespace off

// The whole player block; the rule fields end at byte 101, leaving 20 bytes unused at the end.
constexpr uint16_t kPlayerStateSize = 121;
static_assert(off::kickback_right_armed == 73, "the rule fields follow the lamp list");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each member is built from a pointer to b plus its offset, so a PlayerFields addresses
    // whichever block b points into.
    explicit PlayerFields(uint8_t* b)
        : kickback_right_armed(b + off::kickback_right_armed),
          kickback_left_armed(b + off::kickback_left_armed),
          lane_f5_value(b + off::lane_f5_value),
          lane_f6_value(b + off::lane_f6_value),
          sink_hole_value(b + off::sink_hole_value),
          pair_level(b + off::pair_level),
          bonus_multiplier(b + off::bonus_multiplier),
          upper_switch_window(b + off::upper_switch_window),
          lane_pair_bits(b + off::lane_pair_bits),
          lane_hole_bits(b + off::lane_hole_bits),
          extra_ball_conditions(b + off::extra_ball_conditions),
          bumper_value(b + off::bumper_value),
          lane_pair_count(b + off::lane_pair_count),
          five_target_flags(b + off::five_target_flags) {}

    FieldRef<uint8_t> kickback_right_armed;
    FieldRef<uint8_t> kickback_left_armed;
    FieldRef<uint16_t> lane_f5_value;
    FieldRef<uint16_t> lane_f6_value;
    FieldRef<uint16_t> sink_hole_value;
    FieldRef<uint16_t> pair_level;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint16_t> upper_switch_window;
    FieldRef<uint8_t> lane_pair_bits;
    FieldRef<uint8_t> lane_hole_bits;
    FieldRef<uint8_t> extra_ball_conditions;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint16_t> lane_pair_count;
    // Five one-byte flags, matching the +5 step from five_target_flags to kEnd.
    FieldArray<uint8_t, 5> five_target_flags;
};

}  // namespace tables::murrel
