// VORLAN's rule fields inside the current player's state block, after the lamp list, in
// their fixed order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"
#include "tables/shared/second_series_rules.h"

namespace tables::vorlan {

constexpr int kLampCount = 60;

using shared::FieldArray;
using shared::FieldRef;

// Byte offsets of the rule fields within the player block.
namespace off {
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
constexpr size_t lock_lit = kLampListEnd + 1;
constexpr size_t bullseye_flags = lock_lit + 1;
constexpr size_t multiplier_lane_flags = bullseye_flags + 3;
constexpr size_t bonus_multiplier = multiplier_lane_flags + 4;
constexpr size_t planet_index = bonus_multiplier + 2;
constexpr size_t outlane_extra_ball_lit = planet_index + 2;
constexpr size_t jackpot_value = outlane_extra_ball_lit + 1;
constexpr size_t abyss_accessible = jackpot_value + 4;
constexpr size_t lane_change_latch = abyss_accessible + 1;
constexpr size_t locks_made = lane_change_latch + 1;
constexpr size_t abyss_letters = locks_made + 1;
constexpr size_t flyby_million_permanent = abyss_letters + 2;
constexpr size_t comet_mode = flyby_million_permanent + 2;
constexpr size_t jackpot_lit = comet_mode + 1;
constexpr size_t hyperspace_jackpot_lit = jackpot_lit + 2;
constexpr size_t super_jackpot_lit = hyperspace_jackpot_lit + 2;
constexpr size_t multiplier_advance_lit = super_jackpot_lit + 2;
constexpr size_t asteroid_letters = multiplier_advance_lit + 2;
constexpr size_t lower_lock_level = asteroid_letters + 2;
constexpr size_t multiball_ready = lower_lock_level + 2;
constexpr size_t hyperspace_bonus_lit = multiball_ready + 2;
constexpr size_t kEnd = hyperspace_bonus_lit + 2;
}  // namespace off

constexpr uint16_t kPlayerStateSize = 129;
static_assert(off::lock_lit == 67, "the rule fields follow the lamp list");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The fields that the shared routines this table runs use (the lanes, the jackpot, the end
// of a multiball). The table has no bumper value: those places are never used.
inline constexpr shared::SharedOffsets kSharedFields = {
    off::lock_lit,   off::multiball_ready, off::multiplier_lane_flags, off::bonus_multiplier, 0, off::jackpot_value,
    0,           off::lane_change_latch, off::locks_made, off::jackpot_lit};

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    explicit PlayerFields(uint8_t* b)
        : lock_lit(b + off::lock_lit),
          bullseye_flags(b + off::bullseye_flags),
          multiplier_lane_flags(b + off::multiplier_lane_flags),
          bonus_multiplier(b + off::bonus_multiplier),
          planet_index(b + off::planet_index),
          outlane_extra_ball_lit(b + off::outlane_extra_ball_lit),
          jackpot_value(b + off::jackpot_value),
          abyss_accessible(b + off::abyss_accessible),
          lane_change_latch(b + off::lane_change_latch),
          locks_made(b + off::locks_made),
          abyss_letters(b + off::abyss_letters),
          flyby_million_permanent(b + off::flyby_million_permanent),
          comet_mode(b + off::comet_mode),
          jackpot_lit(b + off::jackpot_lit),
          hyperspace_jackpot_lit(b + off::hyperspace_jackpot_lit),
          super_jackpot_lit(b + off::super_jackpot_lit),
          multiplier_advance_lit(b + off::multiplier_advance_lit),
          asteroid_letters(b + off::asteroid_letters),
          lower_lock_level(b + off::lower_lock_level),
          multiball_ready(b + off::multiball_ready),
          hyperspace_bonus_lit(b + off::hyperspace_bonus_lit) {}

    FieldRef<uint8_t> lock_lit;
    FieldArray<uint8_t, 3> bullseye_flags;
    FieldArray<uint8_t, 4> multiplier_lane_flags;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint16_t> planet_index;
    FieldRef<uint8_t> outlane_extra_ball_lit;  // bit 0 right outlane, bit 1 left
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint8_t> abyss_accessible;
    FieldRef<uint8_t> lane_change_latch;
    FieldRef<uint8_t> locks_made;
    FieldRef<uint16_t> abyss_letters;
    FieldRef<uint16_t> flyby_million_permanent;
    FieldRef<uint8_t> comet_mode;  // 0 ASTEROID, 1 COMET
    FieldRef<uint16_t> jackpot_lit;
    FieldRef<uint16_t> hyperspace_jackpot_lit;
    FieldRef<uint16_t> super_jackpot_lit;
    FieldRef<uint16_t> multiplier_advance_lit;
    FieldRef<uint16_t> asteroid_letters;
    FieldRef<uint16_t> lower_lock_level;
    FieldRef<uint16_t> multiball_ready;
    FieldRef<uint16_t> hyperspace_bonus_lit;
};

}  // namespace tables::vorlan
