// Sound effects: playing a sample through the driver or the PC speaker.
#pragma once

#include <cstdint>

namespace engine {

struct Game;

// Plays an effect: low byte the sample number, high nibble of the high byte the stereo
// position (0 = from ball 0's x).
void play_sound_effect(Game& g, uint16_t effect);
// The main loop's sound block: the queued request, the pitch sweeps, then sound_now.
void main_loop_sound(Game& g);
// The PC-speaker player, once per timer tick.
void speaker_tick(Game& g);

}  // namespace engine
