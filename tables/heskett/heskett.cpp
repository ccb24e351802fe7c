#include "tables/heskett/heskett.h"

namespace tables::heskett {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("heskett", "HESKETT");
        d.tuning = {16, 16, 6, 2, 4, 1, 3, 4, 4, 3};
        d.player_state_size = 93;
        d.lamp_count = 82;
        d.strip_colour = 0x2F;
        d.serve_x = 297;
        d.serve_y = 346;
        d.prompt_tuning_entry = false;  // F1 opens it during play
        d.prompt_raster_switch = false;
        d.timer_raster_marker = false;
        d.game_over_sequence_in_demo = true;
        // Main loop, sprites and lamps.
        d.serve_vx = 2;
        d.lane_min_x = 290;
        d.lane_min_y = 340;
        d.nudge_lane_x = 290;
        d.plunger_row = 363;
        d.launch_message = nullptr;
        d.lamp_order = display::kLampOrderHeskett;
        d.palette_lamp_colour = 0xA0;
        return d;
    }();
    return def;
}

}  // namespace tables::heskett
