#include "tables/murrel/murrel.h"

namespace tables::murrel {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("murrel", "MURREL");
        d.tuning = {17, 17, 4, 4, 5, 2, 4, 3, 3, 4};
        d.player_state_size = 121;
        d.strip_colour = 0x2F;
        d.serve_x = 297;
        d.serve_y = 350;
        // Main loop, sprites and lamps.
        d.drain_slots = 2;
        d.lane_min_x = 290;
        d.plunger_row = 0x170;
        d.launch_message = nullptr;
        d.nudge_time = 9;
        d.nudge_view_rise = 4;
        d.tracking_ball0_only = true;
        d.blit_clamp_bytes = 25;
        d.blit_clamp_rows = 150;
        d.masked_fixed_box = true;
        d.plunger_max_bytes = 5;
        d.plunger_max_rows = 100;
        d.palette_lamp_colour = 0xB0;
        d.palette_lamp_bright_unshifted = true;
        return d;
    }();
    return def;
}

}  // namespace tables::murrel
