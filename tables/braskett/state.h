// BRASKETT's rule fields inside the current player's state block, after the lamp list of 60
// lamps, in their fixed order (the end of the ball swaps the block between players).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::braskett {

using shared::FieldArray;
using shared::FieldRef;

constexpr int kLampCount = 60;

// Byte offsets of the rule fields within the player block.
namespace off {
// The lamp list starts with one order-counter byte and then 60 lamp bytes, so this offset lands on
// the FFh end byte. The static_assert below pins it at 66, which puts kLampList at 5.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// Each offset is the one before it plus that field's width in bytes: 2 for uint16_t, 1 for
// uint8_t, 4 for uint32_t and for the 4-byte arrays. If a field's type below changes, the step
// here has to change with it.
constexpr size_t green_bullseye_state = kLampListEnd + 1;
constexpr size_t inlane_count = green_bullseye_state + 2;
constexpr size_t colour_mode = inlane_count + 1;
constexpr size_t treasure_lit = colour_mode + 2;
constexpr size_t cave_lit = treasure_lit + 1;
constexpr size_t skill_value = cave_lit + 1;
constexpr size_t drop_targets_down = skill_value + 4;
constexpr size_t lock_lit = drop_targets_down + 4;
constexpr size_t bonus_multiplier = lock_lit + 2;
constexpr size_t advance_rainbow = bonus_multiplier + 2;
constexpr size_t lock_count = advance_rainbow + 1;
constexpr size_t jackpot_value = lock_count + 1;
constexpr size_t advance_ramps = jackpot_value + 4;
constexpr size_t advance_banks = advance_ramps + 1;
constexpr size_t advance_treasure = advance_banks + 1;
constexpr size_t bumper_value = advance_treasure + 1;
constexpr size_t kickback_lit = bumper_value + 4;
constexpr size_t sky_ramp_value = kickback_lit + 2;
constexpr size_t spinner_value = sky_ramp_value + 4;
constexpr size_t extra_ball_lit = spinner_value + 4;
constexpr size_t jackpot_lit = extra_ball_lit + 1;
constexpr size_t top_lane_flags = jackpot_lit + 1;
// Counted from green_bullseye_state at 67, the widths add up to kEnd = 115, which leaves two spare
// bytes in the 117-byte block.
constexpr size_t kEnd = top_lane_flags + 4;
}  // namespace off

constexpr uint16_t kPlayerStateSize = 117;
// Both checks run at compile time: one fixes where the lamp list ends, the other keeps every field
// inside kPlayerStateSize.
static_assert(off::green_bullseye_state == 67, "the rule fields follow the lamp list");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    // Delegates to the pointer constructor, using the start of the block's byte array.
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each member is formed from b plus its offset from off, so b has to be the start of a player
    // block that is at least kPlayerStateSize bytes long.
    explicit PlayerFields(uint8_t* b)
        : green_bullseye_state(b + off::green_bullseye_state),
          inlane_count(b + off::inlane_count),
          colour_mode(b + off::colour_mode),
          treasure_lit(b + off::treasure_lit),
          cave_lit(b + off::cave_lit),
          skill_value(b + off::skill_value),
          drop_targets_down(b + off::drop_targets_down),
          lock_lit(b + off::lock_lit),
          bonus_multiplier(b + off::bonus_multiplier),
          advance_rainbow(b + off::advance_rainbow),
          lock_count(b + off::lock_count),
          jackpot_value(b + off::jackpot_value),
          advance_ramps(b + off::advance_ramps),
          advance_banks(b + off::advance_banks),
          advance_treasure(b + off::advance_treasure),
          bumper_value(b + off::bumper_value),
          kickback_lit(b + off::kickback_lit),
          sky_ramp_value(b + off::sky_ramp_value),
          spinner_value(b + off::spinner_value),
          extra_ball_lit(b + off::extra_ball_lit),
          jackpot_lit(b + off::jackpot_lit),
          top_lane_flags(b + off::top_lane_flags) {}

    // The members come in the same order as the offsets, and each member's width matches the step
    // that follows it in off.
    FieldRef<uint16_t> green_bullseye_state;
    FieldRef<uint8_t> inlane_count;
    FieldRef<uint16_t> colour_mode;
    FieldRef<uint8_t> treasure_lit;
    FieldRef<uint8_t> cave_lit;
    FieldRef<uint32_t> skill_value;
    FieldArray<uint8_t, 4> drop_targets_down;
    FieldRef<uint16_t> lock_lit;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint8_t> advance_rainbow;
    FieldRef<uint8_t> lock_count;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint8_t> advance_ramps;
    FieldRef<uint8_t> advance_banks;
    FieldRef<uint8_t> advance_treasure;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint16_t> kickback_lit;
    FieldRef<uint32_t> sky_ramp_value;
    FieldRef<uint32_t> spinner_value;
    FieldRef<uint8_t> extra_ball_lit;
    FieldRef<uint8_t> jackpot_lit;
    FieldArray<uint8_t, 4> top_lane_flags;
};

// Registers every field under its name (runs as name[i]).
void register_player_fields(engine::VarRegistry& v, uint8_t* block);

}  // namespace tables::braskett
