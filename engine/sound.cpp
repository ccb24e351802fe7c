#include "engine/sound.h"

#include "engine/game.h"

namespace engine {

// Placeholder until the sound effects are built: records what would be played.
void play_sound_effect(Game& g, uint16_t effect) {
    if (!g.sound_effects_on) return;
    g.sounds_played.push_back(effect & 0xFF);
}

void speaker_tick(Game&) {}

}  // namespace engine
