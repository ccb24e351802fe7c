// Lanes that a new press of a flipper key moves one place to the left: the table keeps a
// latch byte so that a held key moves them once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dispatch.h"
#include "engine/game.h"

namespace tables::shared {

// True once per press of either flipper key: the latch is set while a key is held and
// cleared when both are up.
inline bool new_flipper_press(engine::Game& g, uint8_t& latch) {
    if (!g.KeyState.left_flipper && !g.KeyState.right_flipper) {
        latch = 0;
        return false;
    }
    if (latch != 0) return false;
    latch = 1;
    return true;
}

// Lane states rotated one place to the left (lane 0 takes lane 1's state, the last lane
// takes lane 0's); each lane's lamp (from `first_lamp` on) is set to its lane's state.
// `Flags` is any indexable run of byte states with size().
template <typename Flags>
void rotate_lanes_left(engine::Game& g, Flags&& flags, int first_lamp) {
    const size_t n = flags.size();
    if (n == 0) return;
    const uint8_t first = flags[0];
    for (size_t i = 0; i + 1 < n; ++i) flags[i] = uint8_t(flags[i + 1]);
    flags[n - 1] = first;
    for (size_t i = 0; i < n; ++i) engine::set_lamp(g, first_lamp + int(i), uint8_t(flags[i]));
}

}  // namespace tables::shared
