#include "display/score.h"

#include "engine/game.h"

namespace display {

// Placeholders until the score display is built.
void show_score_display(engine::Game&) {}
void refresh_score_display(engine::Game&, uint32_t) {}
void clear_status_area(engine::Game&) {}
void timed_mode_countdown(engine::Game&) {}

}  // namespace display
