// QUORVEL's rule fields inside the current player's state block, after the lamp list, in
// their fixed order (the end of the ball swaps the block between players).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::quorvel {

using shared::FieldArray;
using shared::FieldRef;

constexpr int kLampCount = 60;

// Byte offsets of the rule fields within the player block.
namespace off {
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
constexpr size_t chase_frames = kLampListEnd + 1;
constexpr size_t current_level = chase_frames + 2;
constexpr size_t level_one_step = current_level + 2;
constexpr size_t level_three_step = level_one_step + 1;
constexpr size_t level_four_count = level_three_step + 1;
constexpr size_t palette_speed = level_four_count + 1;
constexpr size_t locked_balls = palette_speed + 1;
constexpr size_t bank_flags = locked_balls + 1;
constexpr size_t bank_count = bank_flags + 5;
constexpr size_t gem_flags = bank_count + 2;
constexpr size_t level_five_step = gem_flags + 1;
constexpr size_t kEnd = level_five_step + 1;
}  // namespace off

constexpr uint16_t kPlayerStateSize = 121;
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    explicit PlayerFields(uint8_t* b)
        : chase_frames(b + off::chase_frames),
          current_level(b + off::current_level),
          level_one_step(b + off::level_one_step),
          level_three_step(b + off::level_three_step),
          level_four_count(b + off::level_four_count),
          palette_speed(b + off::palette_speed),
          locked_balls(b + off::locked_balls),
          bank_flags(b + off::bank_flags),
          bank_count(b + off::bank_count),
          gem_flags(b + off::gem_flags),
          level_five_step(b + off::level_five_step) {}

    FieldRef<uint16_t> chase_frames;
    FieldRef<uint16_t> current_level;
    FieldRef<uint8_t> level_one_step;
    FieldRef<uint8_t> level_three_step;
    FieldRef<uint8_t> level_four_count;
    FieldRef<uint8_t> palette_speed;
    FieldRef<uint8_t> locked_balls;
    FieldArray<uint8_t, 5> bank_flags;
    FieldRef<uint16_t> bank_count;
    FieldRef<uint8_t> gem_flags;
    FieldRef<uint8_t> level_five_step;
};

}  // namespace tables::quorvel
