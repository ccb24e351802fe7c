#include "engine/main_loop.h"

#include <algorithm>

#include "display/dmd.h"
#include "display/video.h"
#include "engine/game.h"
#include "engine/startup.h"
#include "engine/timing.h"

namespace engine {

// The main loop as far as it exists yet: a ball is served into the shooter lane and waits
// there, the view follows the balls, Esc and Q open the quit prompt, a key ends a demo.
void main_loop(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    for (;;) {
        bool any_active = false;
        for (int s = 0; s < BallSlotBlock::kSlots; ++s) any_active = any_active || b.active[s];
        if (!any_active && g.table.plunger_lane) {
            b.x[0] = g.table.serve_x;
            b.y[0] = g.table.serve_y;
            b.vx[0] = b.vy[0] = 0;
            b.active[0] = 1;
            if (g.first_series()) b.level[0] = 0;
            any_active = true;
        }

        if (any_active) {
            int lowest = 0;
            for (int s = 0; s < BallSlotBlock::kSlots; ++s)
                if (b.active[s]) lowest = std::max<int>(lowest, b.y[s]);
            const int target = std::clamp<int>(lowest, 120, std::max<int>(120, g.camera_limit)) - 120;
            const int distance = target - int(g.camera_row);
            int step = distance >> std::min<int>(g.tracking_shift, 15);
            if (step == 0 && distance != 0) step = distance > 0 ? 1 : -1;
            g.camera_row = uint16_t(int(g.camera_row) + step);
        }
        display::flip_and_scroll(g, uint16_t(g.camera_row * 80));

        if (g.demo_mode) {
            if (g.key_debounce == 0 && g.last_scan_code < scan::kBreak) quit_or_exit(g, 0);
            if (g.key_debounce) --g.key_debounce;
        }
        if (g.last_scan_code == scan::kEsc || g.last_scan_code == scan::kQ) quit_or_exit(g, 0);

        if (g.first_series()) display::animate_dmd(g);
        frame_sync(g);
    }
}

}  // namespace engine
