// TEMLOW's rule fields inside the current player's state block, after the lamp list, in
// their fixed order; the rest of the 116-byte block stays zero. The block is swapped between
// players by the end of the ball, so the fields are used in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::temlow {

using tables::shared::FieldArray;
using tables::shared::FieldRef;

constexpr int kLampCount = 60;
constexpr uint16_t kPlayerStateSize = 116;

// Byte offsets of the rule fields within the player block.
namespace off {
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
constexpr size_t race_bits = kLampListEnd + 1;
constexpr size_t finish_line_lit = race_bits + 1;
constexpr size_t finish_places = finish_line_lit + 1;
constexpr size_t ball_one_locked = finish_places + 2;
constexpr size_t mystery_value = ball_one_locked + 1;
constexpr size_t target_flags = mystery_value + 4;
constexpr size_t MphMultiplier = target_flags + 6;
constexpr size_t green_light_count = MphMultiplier + 2;
constexpr size_t lock_lit = green_light_count + 1;
constexpr size_t blowout_hits = lock_lit + 1;
constexpr size_t jackpot_value = blowout_hits + 2;
constexpr size_t pit_level = jackpot_value + 4;
constexpr size_t ramp_bits = pit_level + 2;
constexpr size_t lap_bits = ramp_bits + 1;
constexpr size_t lap_count = lap_bits + 1;
constexpr size_t extra_ball_hits = lap_count + 2;
constexpr size_t pit_level_ready = extra_ball_hits + 2;
constexpr size_t kEnd = pit_level_ready + 1;
}  // namespace off

static_assert(off::race_bits == 67, "the rule fields follow the lamp list");
static_assert(off::kEnd == 101, "34 bytes of rule fields");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    explicit PlayerFields(uint8_t* b)
        : race_bits(b + off::race_bits),
          finish_line_lit(b + off::finish_line_lit),
          finish_places(b + off::finish_places),
          ball_one_locked(b + off::ball_one_locked),
          mystery_value(b + off::mystery_value),
          target_flags(b + off::target_flags),
          MphMultiplier(b + off::MphMultiplier),
          green_light_count(b + off::green_light_count),
          lock_lit(b + off::lock_lit),
          blowout_hits(b + off::blowout_hits),
          jackpot_value(b + off::jackpot_value),
          pit_level(b + off::pit_level),
          ramp_bits(b + off::ramp_bits),
          lap_bits(b + off::lap_bits),
          lap_count(b + off::lap_count),
          extra_ball_hits(b + off::extra_ball_hits),
          pit_level_ready(b + off::pit_level_ready) {}

    FieldRef<uint8_t> race_bits;         // bit 0 gate, bit 1 right ramp, bit 2 left ramp
    FieldRef<uint8_t> finish_line_lit;
    FieldRef<uint16_t> finish_places;
    FieldRef<uint8_t> ball_one_locked;
    FieldRef<uint32_t> mystery_value;
    FieldArray<uint8_t, 6> target_flags;
    FieldRef<uint16_t> MphMultiplier;
    FieldRef<uint8_t> green_light_count;
    FieldRef<uint8_t> lock_lit;
    FieldRef<uint16_t> blowout_hits;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint16_t> pit_level;
    FieldRef<uint8_t> ramp_bits;         // bit 0 right ramp, bit 1 left ramp
    FieldRef<uint8_t> lap_bits;
    FieldRef<uint16_t> lap_count;
    FieldRef<uint16_t> extra_ball_hits;
    FieldRef<uint8_t> pit_level_ready;
};

}  // namespace tables::temlow
