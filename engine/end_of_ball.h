// End of ball, bonus tally and the end of the game.
#pragma once

namespace engine {

struct Game;

// The end of the ball that was lost (the main loop calls it five frames after the serve).
void end_of_ball(Game& g);
// First series: the display between balls while `ball_waiting` (step 1 of a pass).
void between_balls_display(Game& g);
// Second series: one step of the bonus screens; first series: the whole bonus screen.
void bonus_tally(Game& g);
// The end-of-game screens.
void game_over_sequence(Game& g);

}  // namespace engine
