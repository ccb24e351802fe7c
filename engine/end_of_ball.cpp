#include "engine/end_of_ball.h"

#include "engine/game.h"

namespace engine {

// Placeholder until the end of the game is built.
void game_over_sequence(Game&) {}

}  // namespace engine
