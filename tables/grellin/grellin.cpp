#include "tables/grellin/grellin.h"

namespace tables::grellin {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("grellin", "GRELLIN");
        d.tuning = {17, 17, 5, 4, 5, 2, 4, 3, 3, 4};
        d.player_state_size = 116;
        d.option_bits = 3;
        d.blank_decor_colours = false;
        d.dim_palette = true;
        d.fade_in_passes = 15;
        d.wait_frame_animates_late = true;
        // Main loop, sprites and lamps.
        d.launch_message = "INTO THE OCEAN";
        d.launch_restores_palette = true;
        d.lamp_flash_slots = 3;
        d.blit_clamp_bytes = 25;
        d.blit_clamp_rows = 150;
        return d;
    }();
    return def;
}

}  // namespace tables::grellin
