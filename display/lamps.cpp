#include "display/lamps.h"

#include "engine/game.h"

namespace display {

// Placeholder until the lamps are built.
void animate_lamps(engine::Game&, uint8_t*) {}

}  // namespace display
