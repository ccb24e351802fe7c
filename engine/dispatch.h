// Element dispatch: the scan of the playfield map under each ball and the table's rules.
#pragma once

namespace engine {

struct Game;

// Scans the map under CurrentBall, hands trigger colours to the table's rules and draws the
// ball (unless a handler set ball_override).
void draw_ball_and_check_elements(Game& g);

}  // namespace engine
