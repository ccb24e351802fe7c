// Flippers: the collision lines in the map and the frames in the pages.
#pragma once

#include <cstdint>

namespace engine {

struct Game;

// Advances both flippers one position by their keys and redraws their lines in the map.
void move_flippers(Game& g);
// Shows flipper frame `frame` (0-3 left, 4-7 right) in the page being drawn: a changed frame
// is drawn into two successive pages and then not again until it changes.
void draw_flippers(Game& g, uint16_t frame);
// Draws one frame (and the frame that goes with it) into draw_page.
void blit_flipper_frame(Game& g, uint16_t frame);

}  // namespace engine
