// KESTRILL's rule fields inside the current player's state block, after the lamp list, in
// their fixed order (PLOMBAR's rule layout, with the fields of this table's features).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/second_series_rules.h"

namespace tables::kestrill {

// Lamps are numbered 1 to 63. The lamp list holds a leading byte, then one state byte per lamp,
// then an FFh end byte, which is why the rule fields start 65 bytes after the list.
constexpr int kLampCount = 63;

using shared::FieldArray;
using shared::FieldRef;

// Byte offsets of the rule fields within the player block.
namespace off {
// Each offset below is the previous one plus the previous field's width in bytes. Widening or
// narrowing a field therefore shifts every later field and must match the FieldRef or FieldArray
// type in PlayerFields.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
constexpr size_t lock_lit = kLampListEnd + 1;
constexpr size_t multiball_ready = lock_lit + 1;
constexpr size_t multiplier_lane_flags = multiball_ready + 1;
// multiplier_lane_flags takes four bytes, one per lane.
constexpr size_t bonus_multiplier = multiplier_lane_flags + 4;
constexpr size_t cat_flags = bonus_multiplier + 2;
constexpr size_t bumper_value = cat_flags + 3;
constexpr size_t day_millions_count = bumper_value + 4;
constexpr size_t jackpot_value = day_millions_count + 1;
constexpr size_t bumper_value_shown = jackpot_value + 4;
constexpr size_t lane_change_latch = bumper_value_shown + 2;
constexpr size_t locks_made = lane_change_latch + 1;
constexpr size_t base_camp_open = locks_made + 1;
constexpr size_t water_hole_window = base_camp_open + 2;
constexpr size_t snake_pit_millions_window = water_hole_window + 2;
constexpr size_t jackpot_lit = snake_pit_millions_window + 2;
constexpr size_t zebra_level = jackpot_lit + 2;
constexpr size_t lions_den_extra_ball_lit = zebra_level + 2;
// The fields run from 70 to 105, so kEnd is 106.
constexpr size_t kEnd = lions_den_extra_ball_lit + 2;
}  // namespace off

// 106 of the 143 bytes are used, which leaves 37 bytes after kEnd.
constexpr uint16_t kPlayerStateSize = 143;
// lock_lit = kLampList + 65, so this check pins the lamp list's start at offset 5.
static_assert(off::lock_lit == 70, "the rule fields follow the lamp list");
// The build fails if a new or widened field pushes kEnd past the block size.
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The fields of the routines shared with PLOMBAR.
inline constexpr shared::SharedOffsets kSharedFields = {
    off::lock_lit,     off::multiball_ready, off::multiplier_lane_flags, off::bonus_multiplier,
    off::bumper_value, off::jackpot_value,   off::bumper_value_shown,    off::lane_change_latch,
    off::locks_made,   off::jackpot_lit};

// The rule fields of one player block.
struct PlayerFields {
    // Delegates to the pointer constructor with the block's byte array. The fields then address
    // that block, which is the player the block belongs to.
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each member is given the block's address plus its offset from off. A new field needs its
    // offset, an entry here and a member of the matching width.
    explicit PlayerFields(uint8_t* b)
        : lock_lit(b + off::lock_lit),
          multiball_ready(b + off::multiball_ready),
          multiplier_lane_flags(b + off::multiplier_lane_flags),
          bonus_multiplier(b + off::bonus_multiplier),
          cat_flags(b + off::cat_flags),
          bumper_value(b + off::bumper_value),
          day_millions_count(b + off::day_millions_count),
          jackpot_value(b + off::jackpot_value),
          bumper_value_shown(b + off::bumper_value_shown),
          lane_change_latch(b + off::lane_change_latch),
          locks_made(b + off::locks_made),
          base_camp_open(b + off::base_camp_open),
          water_hole_window(b + off::water_hole_window),
          snake_pit_millions_window(b + off::snake_pit_millions_window),
          jackpot_lit(b + off::jackpot_lit),
          zebra_level(b + off::zebra_level),
          lions_den_extra_ball_lit(b + off::lions_den_extra_ball_lit) {}

    FieldRef<uint8_t> lock_lit;
    FieldRef<uint8_t> multiball_ready;
    FieldArray<uint8_t, 4> multiplier_lane_flags;
    FieldRef<uint16_t> bonus_multiplier;
    FieldArray<uint8_t, 3> cat_flags;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint8_t> day_millions_count;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint16_t> bumper_value_shown;
    FieldRef<uint8_t> lane_change_latch;
    FieldRef<uint8_t> locks_made;
    FieldRef<uint16_t> base_camp_open;
    FieldRef<uint16_t> water_hole_window;
    FieldRef<uint16_t> snake_pit_millions_window;
    FieldRef<uint16_t> jackpot_lit;
    FieldRef<uint16_t> zebra_level;
    FieldRef<uint16_t> lions_den_extra_ball_lit;
};

}  // namespace tables::kestrill
