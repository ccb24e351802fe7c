// The main loop: one pass per video frame after the intro.
#pragma once

namespace engine {

struct Game;

// Runs the passes until the program leaves through the exit path.
void main_loop(Game& g);

}  // namespace engine
