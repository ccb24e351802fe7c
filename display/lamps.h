// Lamps drawn from their LampList states.
#pragma once

#include <cstdint>

namespace engine {
struct Game;
}

namespace display {

// Redraws last call's lamps, then draws up to three lamps of `lamp_list`.
void animate_lamps(engine::Game& g, uint8_t* lamp_list);

}  // namespace display
