#include "tables/braskett/braskett.h"

namespace tables::braskett {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("braskett", "BRASKETT");
        d.tuning = {17, 17, 6, 4, 5, 2, 4, 3, 3, 4};
        d.player_state_size = 117;
        d.strip_colour = 0x2F;
        d.start_prompt_offset = 0x7080;  // row 90
        d.serve_y = 338;
        // Main loop, sprites and lamps.
        d.serve_level = 1;  // served on the upper level
        d.plunger_row = 0x163;
        d.launch_message = nullptr;
        d.launch_restores_palette = true;
        return d;
    }();
    return def;
}

}  // namespace tables::braskett
