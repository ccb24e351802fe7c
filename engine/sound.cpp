#include "engine/sound.h"

#include "engine/game.h"

namespace engine {

// Placeholder until the sound effects are built: records what would be played.
void play_sound_effect(Game& g, uint16_t effect) {
    if (!g.sound_effects_on) return;
    g.sounds_played.push_back(effect & 0xFF);
}

// Placeholder: plays a queued request at once.
void main_loop_sound(Game& g) {
    if (g.sound_request != 0xFFFF) {
        play_sound_effect(g, g.sound_request);
        g.sound_request = 0xFFFF;
    }
    if (g.sound_now != 0) {
        play_sound_effect(g, g.sound_now);
        g.sound_now = 0;
    }
}

void speaker_tick(Game&) {}

}  // namespace engine
