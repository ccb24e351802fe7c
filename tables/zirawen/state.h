// ZIRAWEN's rule fields inside the current player's state block, after the lamp list, in
// their fixed order; the rest of the 151-byte block stays zero. The block is swapped between
// players by the end of the ball, so the fields are used in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "tables/shared/rule_kit.h"

namespace tables::zirawen {

using shared::FieldArray;
using shared::FieldRef;

// Lays out ZIRAWEN's per-player rule fields as fixed byte offsets inside the player state block
// and binds a PlayerFields view to them. Each offset is the previous one plus that field's width,
// so the offsets chain from the end of the lamp list to kEnd. The static_asserts pin where the
// chain starts and how long it is, and that it fits inside the block. PlayerFields turns a block,
// or a raw byte pointer, into typed references at those offsets.
constexpr int kLampCount = 82;
constexpr uint16_t kPlayerStateSize = 151;

// Byte offsets of the rule fields within the player block.
namespace off {
// The lamp list takes one byte at kLampList plus one per lamp (1 + 82), and this offset is the
// byte just past them. Because million_cavern_level must equal 89, kLampList itself is 5.
constexpr size_t kLampListEnd = engine::PlayerStateBlock::kLampList + 1 + kLampCount;  // the FFh byte
// The rule fields start one byte after the end marker.
constexpr size_t million_cavern_level = kLampListEnd + 1;
constexpr size_t cavern_lock_lit = million_cavern_level + 2;
constexpr size_t locks_made = cavern_lock_lit + 1;
constexpr size_t eruption_lit = locks_made + 1;
constexpr size_t trex_light_count = eruption_lit + 1;
// Two bytes, because trex_light_count is a uint16_t field.
constexpr size_t left_bank_flags = trex_light_count + 2;
constexpr size_t right_bank_flags = left_bank_flags + 5;
constexpr size_t bonus_multiplier = right_bank_flags + 5;
constexpr size_t multi_play_value = bonus_multiplier + 2;
constexpr size_t multi_play_bonus_due = multi_play_value + 4;
constexpr size_t jackpot_value = multi_play_bonus_due + 1;
constexpr size_t trex_bonus = jackpot_value + 4;
constexpr size_t extinction_done = trex_bonus + 4;
constexpr size_t ball_preserved_done = extinction_done + 1;
constexpr size_t trex_attack_done = ball_preserved_done + 1;
constexpr size_t trex_egg_count = trex_attack_done + 1;
constexpr size_t special_event_count = trex_egg_count + 2;
constexpr size_t trex_ramp_lit = special_event_count + 2;
constexpr size_t pterodactyl_level = trex_ramp_lit + 1;
constexpr size_t egg_ladder_level = pterodactyl_level + 2;
constexpr size_t kEnd = egg_ladder_level + 2;
}  // namespace off

static_assert(off::million_cavern_level == 89, "the rule fields follow the lamp list");
// Total check: 89 + 44 = 133. Changing any field's width shifts every later offset and trips this
// assert.
static_assert(off::kEnd == 133, "44 bytes of rule fields");
static_assert(off::kEnd <= kPlayerStateSize, "the rule fields fit the player block");

// The rule fields of one player block.
struct PlayerFields {
    explicit PlayerFields(engine::PlayerStateBlock& b) : PlayerFields(b.bytes.data()) {}
    // Each member is built from the block's base pointer plus its offset, in the same order as the
    // off namespace.
    explicit PlayerFields(uint8_t* b)
        : million_cavern_level(b + off::million_cavern_level),
          cavern_lock_lit(b + off::cavern_lock_lit),
          locks_made(b + off::locks_made),
          eruption_lit(b + off::eruption_lit),
          trex_light_count(b + off::trex_light_count),
          left_bank_flags(b + off::left_bank_flags),
          right_bank_flags(b + off::right_bank_flags),
          bonus_multiplier(b + off::bonus_multiplier),
          multi_play_value(b + off::multi_play_value),
          multi_play_bonus_due(b + off::multi_play_bonus_due),
          jackpot_value(b + off::jackpot_value),
          trex_bonus(b + off::trex_bonus),
          extinction_done(b + off::extinction_done),
          ball_preserved_done(b + off::ball_preserved_done),
          trex_attack_done(b + off::trex_attack_done),
          trex_egg_count(b + off::trex_egg_count),
          special_event_count(b + off::special_event_count),
          trex_ramp_lit(b + off::trex_ramp_lit),
          pterodactyl_level(b + off::pterodactyl_level),
          egg_ladder_level(b + off::egg_ladder_level) {}

    // Each field's type width must match the step to the next offset in off, such as 2 bytes here
    // and 4 for the uint32_t values, or neighbouring fields overlap.
    FieldRef<uint16_t> million_cavern_level;
    FieldRef<uint8_t> cavern_lock_lit;
    FieldRef<uint8_t> locks_made;
    FieldRef<uint8_t> eruption_lit;
    FieldRef<uint16_t> trex_light_count;
    FieldArray<uint8_t, 5> left_bank_flags;
    FieldArray<uint8_t, 5> right_bank_flags;
    FieldRef<uint16_t> bonus_multiplier;
    FieldRef<uint32_t> multi_play_value;
    FieldRef<uint8_t> multi_play_bonus_due;
    FieldRef<uint32_t> jackpot_value;
    FieldRef<uint32_t> trex_bonus;
    FieldRef<uint8_t> extinction_done;
    FieldRef<uint8_t> ball_preserved_done;
    FieldRef<uint8_t> trex_attack_done;
    FieldRef<uint16_t> trex_egg_count;
    FieldRef<uint16_t> special_event_count;
    FieldRef<uint8_t> trex_ramp_lit;
    FieldRef<uint16_t> pterodactyl_level;
    FieldRef<uint16_t> egg_ladder_level;
};

}  // namespace tables::zirawen
