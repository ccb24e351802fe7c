#include "engine/dispatch.h"

#include "display/sprites.h"
#include "engine/game.h"

namespace engine {

// Placeholder until the element dispatch is built: draws the ball.
void draw_ball_and_check_elements(Game& g) {
    if (g.ball_override) return;
    display::draw_masked_sprite(g, g.VideoData.sprites.ball, uint16_t(g.CurrentBall.x),
                                uint16_t(g.CurrentBall.y));
}

}  // namespace engine
