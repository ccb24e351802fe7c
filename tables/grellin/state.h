// GRELLIN's rule fields inside the current player's state block, after the lamp list, in
// their fixed order (the end of the ball swaps the block between players).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::grellin {

using shared::FieldArray;
using shared::FieldRef;

// Each lamp takes one byte in the player block's lamp list, so this count sizes that list and
// fixes where every rule field below starts.
constexpr int kLampCount = 60;

// Byte offsets of the rule fields within the player block.
namespace off {
// The list is one leading byte plus 60 lamp bytes, then the end byte. The static_assert
// (reef_level == 67) means kLampList is 5: 5 + 1 + 60 = 66 for the end byte, and 67 for
// reef_level.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// Each offset is the previous one plus the width of the previous field: 2 for the uint16_t fields,
// 4 for uint32_t and the four drop-target bytes, 1 for uint8_t. Changing one width or the order
// moves every later field.
constexpr size_t reef_level = kLampListEnd + 1;
constexpr size_t treasure_ramp_count = reef_level + 2;
constexpr size_t treasure_ramp_lit = treasure_ramp_count + 1;
constexpr size_t eel_nest_lit = treasure_ramp_lit + 1;
constexpr size_t eel_level = eel_nest_lit + 1;
constexpr size_t treasure_value = eel_level + 2;
constexpr size_t drop_target_flags = treasure_value + 4;
constexpr size_t treasure_adds = drop_target_flags + 4;
constexpr size_t bonus_multiplier = treasure_adds + 2;
constexpr size_t sunken_ship_step = bonus_multiplier + 2;
constexpr size_t jackpot_value = sunken_ship_step + 2;
constexpr size_t ramps_made = jackpot_value + 4;
constexpr size_t air_refills = ramps_made + 1;
constexpr size_t air_lit = air_refills + 2;
constexpr size_t bumper_value = air_lit + 1;
constexpr size_t holes_visited = bumper_value + 4;
constexpr size_t stingray_lit = holes_visited + 2;
constexpr size_t tail_lane_count = stingray_lit + 1;
constexpr size_t right_ramp_lit = tail_lane_count + 1;
constexpr size_t skill_value = right_ramp_lit + 1;
// Traced from 67, mode_won lands at 109 and kEnd at 114, which leaves 2 spare bytes of the 116.
constexpr size_t mode_won = skill_value + 4;
constexpr size_t kEnd = mode_won + 5;
}  // namespace off

// Each player's block is this many bytes; a new field has to keep kEnd within it, or the second
// static_assert fails.
constexpr uint16_t kPlayerStateSize = 116;
static_assert(off::reef_level == 67, "the rule fields follow the lamp list");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// mode_won holds modes 5, 9, 8, 7, 6 in that order.
constexpr size_t mode_won_index(int mode) {
    // Modes 5, 9, 8, 7 map to 0 to 3; every other value, 6 included, falls through to 4. For
    // example, mode 8 gives index 2.
    return mode == 5 ? 0 : mode == 9 ? 1 : mode == 8 ? 2 : mode == 7 ? 3 : 4;
}

// The rule fields of one player block.
struct PlayerFields {
    // Takes the raw bytes of the block and delegates to the pointer constructor.
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each field is built from b plus its offset in off, so all fields address one shared buffer
    // and no bytes are copied here.
    explicit PlayerFields(uint8_t* b)
        : reef_level(b + off::reef_level),
          treasure_ramp_count(b + off::treasure_ramp_count),
          treasure_ramp_lit(b + off::treasure_ramp_lit),
          eel_nest_lit(b + off::eel_nest_lit),
          eel_level(b + off::eel_level),
          treasure_value(b + off::treasure_value),
          drop_target_flags(b + off::drop_target_flags),
          treasure_adds(b + off::treasure_adds),
          bonus_multiplier(b + off::bonus_multiplier),
          sunken_ship_step(b + off::sunken_ship_step),
          jackpot_value(b + off::jackpot_value),
          ramps_made(b + off::ramps_made),
          air_refills(b + off::air_refills),
          air_lit(b + off::air_lit),
          bumper_value(b + off::bumper_value),
          holes_visited(b + off::holes_visited),
          stingray_lit(b + off::stingray_lit),
          tail_lane_count(b + off::tail_lane_count),
          right_ramp_lit(b + off::right_ramp_lit),
          skill_value(b + off::skill_value),
          mode_won(b + off::mode_won) {}

    // Each field type must match the width its offset step assumes.
    FieldRef<uint16_t> reef_level;
    FieldRef<uint8_t> treasure_ramp_count;
    FieldRef<uint8_t> treasure_ramp_lit;
    FieldRef<uint8_t> eel_nest_lit;
    FieldRef<uint16_t> eel_level;
    FieldRef<uint32_t> treasure_value;
    FieldArray<uint8_t, 4> drop_target_flags;
    FieldRef<uint16_t> treasure_adds;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint16_t> sunken_ship_step;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint8_t> ramps_made;
    FieldRef<uint16_t> air_refills;
    FieldRef<uint8_t> air_lit;
    FieldRef<uint32_t> bumper_value;
    FieldRef<uint16_t> holes_visited;
    FieldRef<uint8_t> stingray_lit;
    FieldRef<uint8_t> tail_lane_count;
    FieldRef<uint8_t> right_ramp_lit;
    FieldRef<uint32_t> skill_value;
    FieldArray<uint8_t, 5> mode_won;
};

}  // namespace tables::grellin
