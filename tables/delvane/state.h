// DELVANE's rule fields inside the current player's state block, after the lamp list, in
// their fixed order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::delvane {

using shared::FieldArray;
using shared::FieldRef;

constexpr int kLampCount = 74;

// Byte offsets of the rule fields within the player block.
namespace off {
// The lamp list is a leading byte at kLampList, then kLampCount lamp bytes, so this is the offset
// of its closing FFh byte.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// Each offset is the previous one plus the previous field's width: 3 bytes of ice-lane flags here,
// 1 byte for the gate position, and so on.
constexpr size_t ice_lane_flags = kLampListEnd + 1;
constexpr size_t lower_gate_position = ice_lane_flags + 3;
constexpr size_t ice_breaker_count = lower_gate_position + 1;
constexpr size_t implant_lighting_flags = ice_breaker_count + 1;
constexpr size_t centre_target_flags = implant_lighting_flags + 2;
constexpr size_t punk_flags = centre_target_flags + 2;
// The four punk flags take bytes 90-93, so multiplier_step, a 16-bit field, starts at 94.
constexpr size_t multiplier_step = punk_flags + 4;
constexpr size_t panic_step = multiplier_step + 2;
constexpr size_t implant_hit_flags = panic_step + 2;
constexpr size_t ice_breaker_hits = implant_hit_flags + 2;
constexpr size_t implant_lane_lit = ice_breaker_hits + 1;
constexpr size_t reverse_eject = implant_lane_lit + 2;
constexpr size_t implant_target_lit = reverse_eject + 1;
constexpr size_t punk_reset_timer = implant_target_lit + 2;
constexpr size_t tense_deck_palette_index = punk_reset_timer + 2;
constexpr size_t cpu_hog_count = tense_deck_palette_index + 1;
constexpr size_t implant_reset_timer = cpu_hog_count + 2;
constexpr size_t left_lane_timers = implant_reset_timer + 2;
constexpr size_t right_lane_timers = left_lane_timers + 4;
constexpr size_t panic_timer = right_lane_timers + 4;
constexpr size_t centre_reset_timer = panic_timer + 2;
constexpr size_t implant_lighting_reset_timer = centre_reset_timer + 2;
// Added up, the fields run from byte 81 to byte 126, so kEnd is 127, leaving 16 bytes of the
// 143-byte block unused.
constexpr size_t kEnd = implant_lighting_reset_timer + 2;
}  // namespace off

constexpr uint16_t kPlayerStateSize = 143;
// 81 is kLampList + 1 + 74 + 1, which holds only while the lamp list starts at byte 5 and the
// table has 74 lamps.
static_assert(off::ice_lane_flags == 81, "the rule fields follow the lamp list");
// Any new field must keep kEnd within the block, or the build fails here.
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    // Hands the block's first byte to the pointer constructor, so every field is addressed from
    // the start of the block.
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each member is given the block's address plus its offset from off, so the types and widths
    // below must match the steps between those offsets.
    explicit PlayerFields(uint8_t* b)
        : ice_lane_flags(b + off::ice_lane_flags),
          lower_gate_position(b + off::lower_gate_position),
          ice_breaker_count(b + off::ice_breaker_count),
          implant_lighting_flags(b + off::implant_lighting_flags),
          centre_target_flags(b + off::centre_target_flags),
          punk_flags(b + off::punk_flags),
          multiplier_step(b + off::multiplier_step),
          panic_step(b + off::panic_step),
          implant_hit_flags(b + off::implant_hit_flags),
          ice_breaker_hits(b + off::ice_breaker_hits),
          implant_lane_lit(b + off::implant_lane_lit),
          reverse_eject(b + off::reverse_eject),
          implant_target_lit(b + off::implant_target_lit),
          punk_reset_timer(b + off::punk_reset_timer),
          tense_deck_palette_index(b + off::tense_deck_palette_index),
          cpu_hog_count(b + off::cpu_hog_count),
          implant_reset_timer(b + off::implant_reset_timer),
          left_lane_timers(b + off::left_lane_timers),
          right_lane_timers(b + off::right_lane_timers),
          panic_timer(b + off::panic_timer),
          centre_reset_timer(b + off::centre_reset_timer),
          implant_lighting_reset_timer(b + off::implant_lighting_reset_timer) {}

    // Three one-byte entries, matching the 3-byte step to lower_gate_position.
    FieldArray<uint8_t, 3> ice_lane_flags;
    FieldRef<uint8_t> lower_gate_position;
    FieldRef<uint8_t> ice_breaker_count;
    FieldArray<uint8_t, 2> implant_lighting_flags;
    FieldArray<uint8_t, 2> centre_target_flags;
    FieldArray<uint8_t, 4> punk_flags;
    // The 16-bit type matches the 2-byte step to panic_step; changing one without the other shifts
    // every later field.
    FieldRef<uint16_t> multiplier_step;
    FieldRef<uint16_t> panic_step;
    FieldArray<uint8_t, 2> implant_hit_flags;
    FieldRef<uint8_t> ice_breaker_hits;
    FieldArray<uint8_t, 2> implant_lane_lit;
    FieldRef<uint8_t> reverse_eject;
    FieldArray<uint8_t, 2> implant_target_lit;
    FieldRef<uint16_t> punk_reset_timer;
    FieldRef<uint8_t> tense_deck_palette_index;
    FieldRef<uint16_t> cpu_hog_count;
    FieldRef<uint16_t> implant_reset_timer;
    // Four one-byte entries each for the left and right lanes, matching the 4-byte steps between
    // the lane timer offsets.
    FieldArray<uint8_t, 4> left_lane_timers;
    FieldArray<uint8_t, 4> right_lane_timers;
    FieldRef<uint16_t> panic_timer;
    FieldRef<uint16_t> centre_reset_timer;
    FieldRef<uint16_t> implant_lighting_reset_timer;
};

}  // namespace tables::delvane
