// Score display (second series) and status line (first series).
#pragma once

namespace engine {
struct Game;
}

namespace display {

void show_score_display(engine::Game& g);

}  // namespace display
