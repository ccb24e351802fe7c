/*
 * Waits in multiples of eight frames by repeated wait_frame calls.
 */
#include "tables/shared/wait_frames.h"

#include "engine/timing.h"

namespace tables::shared {

void wait_frames_x8(engine::Game& g, uint16_t n) {
    for (uint32_t i = 0; i < 8u * n; ++i) engine::wait_frame(g);
}

}  // namespace tables::shared
