#include "engine/flippers.h"

#include "engine/game.h"

namespace engine {

// Placeholders until the flippers are built.
void move_flippers(Game&) {}
void draw_flippers(Game&, uint16_t) {}

}  // namespace engine
