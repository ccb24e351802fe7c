// End of ball, bonus tally and the end of the game.
#pragma once

namespace engine {

struct Game;

// The end-of-game screens.
void game_over_sequence(Game& g);

}  // namespace engine
