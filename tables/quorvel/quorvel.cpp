#include "tables/quorvel/quorvel.h"

namespace tables::quorvel {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("quorvel", "QUORVEL");
        d.tuning = {17, 17, 9, 4, 6, 2, 4, 3, 3, 4};
        d.player_state_size = 121;
        d.blank_decor_colours = false;
        d.plunger_lane = false;  // the ball is created at the launch
        // Main loop, sprites and lamps.
        d.drain_slots = 3;
        d.blit_skip_bytes = 20;
        d.blit_skip_rows = 150;
        return d;
    }();
    return def;
}

}  // namespace tables::quorvel
