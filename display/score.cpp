#include "display/score.h"

#include "engine/game.h"

namespace display {

// Placeholder until the score display is built.
void show_score_display(engine::Game&) {}

}  // namespace display
