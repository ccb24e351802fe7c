// HESKETT's rule fields inside the current player's state block, after the lamp list of 82
// lamps (the last 32 of them palette lamps), in their fixed order; all bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::heskett {

using shared::FieldRef;

constexpr int kLampCount = 82;
constexpr int kPaletteLampFirst = 51;  // lamps 51-82: palette lamps on A0h-BFh

// Lamps with a rule.
namespace lamps {
constexpr int kSinkHole = 1;
constexpr int kBumpersFirst = 2, kBumpersLast = 5;  // "bumpers lit" (unlit once they are)
constexpr int kTwoLampFirst = 6, kTwoLampLast = 7;
constexpr int kLeftSlingshot = 8, kRightSlingshot = 9;
constexpr int kArrowFirst = 67, kArrowLast = 74;  // four pairs, value 1 at 67-68
constexpr int kLetterFirst = 75, kLetterLast = 79;
constexpr int kStepFirst = 80, kStepLast = 82;
}  // namespace lamps

// Byte offsets of the rule fields within the player block.
namespace off {
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
constexpr size_t change_arrow_value = kLampListEnd + 1;
constexpr size_t two_lamp_flag = change_arrow_value + 1;
constexpr size_t bumpers_lit = two_lamp_flag + 1;
constexpr size_t step_level = bumpers_lit + 1;
constexpr size_t kEnd = step_level + 1;
}  // namespace off

constexpr uint16_t kPlayerStateSize = 93;
static_assert(off::kEnd == kPlayerStateSize, "the rule fields end the player block");

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    explicit PlayerFields(uint8_t* b)
        : change_arrow_value(b + off::change_arrow_value),
          two_lamp_flag(b + off::two_lamp_flag),
          bumpers_lit(b + off::bumpers_lit),
          step_level(b + off::step_level) {}

    FieldRef<uint8_t> change_arrow_value;  // 1-4: the change arrow pays 100 times this
    FieldRef<uint8_t> two_lamp_flag;       // set by the two-lamp target
    FieldRef<uint8_t> bumpers_lit;         // 1: every bumper hit scores 100
    FieldRef<uint8_t> step_level;          // 0, 1, 2: the step target pays 50, 75, 100
};

}  // namespace tables::heskett
