#include "engine/end_of_ball.h"

#include "engine/game.h"

namespace engine {

// Placeholders until the end of the ball and the end of the game are built.
void end_of_ball(Game&) {}
void bonus_tally(Game&) {}
void between_balls_display(Game&) {}
void game_over_sequence(Game&) {}

}  // namespace engine
