// Sound effects: samples of the launcher's sample block played through the resident driver
// on four effect voices in turn, or short tone lists on the PC speaker without the driver;
// the main loop's queue of one request, the pitch sweeps and the immediate sound.
#pragma once

#include <cstdint>

#include "engine/table_def.h"

namespace engine {

struct Game;

// Effect numbers the engine itself plays (the rules add their own, all below 25).
namespace sfx {
constexpr uint16_t kBumper = 0x00;
constexpr uint16_t kWallHit = 0x03;
constexpr uint16_t kFlipper = 0x04;
constexpr uint16_t kBallServed = 0x05;
constexpr uint16_t kLaunch = 0x06;
constexpr uint16_t kKickout = 0x0B;
constexpr uint16_t kScatter = 0x0D;
constexpr uint16_t kSlide = 0x0E;
constexpr uint16_t kNone = 0xFFFF;  // no request queued / no sound
constexpr int kSpeakerLists = 25;
// An effect word with a stereo position 1-15 (0: from ball 0's x).
constexpr uint16_t at_position(uint16_t sample, uint8_t position) {
    return uint16_t((sample & 0xFF) | (position & 0x0F) << 12);
}
}  // namespace sfx

// The places of a sweep set (TableDef::sweeps) and the sample words they use.
enum SweepPlace : uint8_t { kRisingSweep = 0, kSlowRisingSweep = 1, kFallingSweep = 2, kDoubleFallingSweep = 3 };
namespace sweep_word {
constexpr int8_t kRisingReplay = 0, kRisingFinal = 1, kSlowRisingFinal = 2;
constexpr int8_t kFallingReplay = 3, kFallingFinal = 4, kDoubleFirst = 5, kDoubleSecond = 6;
}  // namespace sweep_word

// Sweeps on the standard sample words: a rising sweep, a slow rising sweep that replays the
// rising sweep's final word (with a final word of its own or none), a falling sweep.
constexpr SweepDef rising_sweep(uint8_t mask, uint8_t phase, int16_t step, uint16_t end) {
    return {mask, phase, step, end, sweep_word::kRisingReplay, -1, sweep_word::kRisingFinal};
}
constexpr SweepDef slow_rising_sweep(uint8_t mask, uint8_t phase, int16_t step, uint16_t end, bool final_word) {
    return {mask, phase, step, end, sweep_word::kRisingFinal, -1, final_word ? sweep_word::kSlowRisingFinal : int8_t(-1)};
}
constexpr SweepDef falling_sweep(uint8_t mask, uint8_t phase, int16_t step, uint16_t end) {
    return {mask, phase, step, end, sweep_word::kFallingReplay, -1, sweep_word::kFallingFinal};
}
// A set of a rising and a falling sweep that drop only flipper requests while they run.
SweepSet two_pitch_sweeps(const SweepDef& rising, const SweepDef& falling);

// The sweep set of the second series (and TEMLOW): fast rising, slow rising (replaying the
// fast sweep's final word), falling, double falling.
SweepSet four_pitch_sweeps();

// Plays an effect: low byte the sample number, high nibble of the high byte the stereo
// position (0 = from ball 0's x). Through the driver at sample_rate, or as a speaker request.
void play_sound_effect(Game& g, uint16_t effect);

// The main loop's sound block, once per frame: the queued request (kept at least five
// frames apart, dropped by the table's queue rules), the pitch sweeps, then sound_now.
void main_loop_sound(Game& g);

// Starts sweep `place` of the table's set: sample_rate = rate, the replayed sample (for
// the double falling sweep also the second one, in `final_sample`), the final sample, and
// the counter (1 normally).
void start_sweep(Game& g, SweepPlace place, uint16_t rate, uint16_t replay, uint16_t final_sample = 0,
                 uint8_t counter = 1);

// The PC-speaker player, once per timer tick (nothing while the driver is present).
void speaker_tick(Game& g);

// The divisor list of a speaker effect 0-24, ended by FFFFh.
const uint16_t* speaker_note_list(uint8_t effect);

}  // namespace engine
