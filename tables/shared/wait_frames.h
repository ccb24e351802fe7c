// Long waits in frames, for the tables' pauses outside play.
#pragma once

#include <cstdint>

namespace engine {
struct Game;
}

namespace tables::shared {

// Waits 8 × n frames through wait_frame (menu timing, no physics step). A count of 0 waits
// no frame.
void wait_frames_x8(engine::Game& g, uint16_t n);

}  // namespace tables::shared
