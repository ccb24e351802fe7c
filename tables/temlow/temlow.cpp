#include "tables/temlow/temlow.h"

namespace tables::temlow {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("temlow", "TEMLOW");
        d.tuning = {17, 17, 4, 4, 6, 2, 4, 3, 3, 4};
        d.player_state_size = 116;
        d.lamp_count = 60;
        d.strip_colour = 0x2F;
        d.start_prompt_offset = 38400;  // row 120
        d.quit_prompt_offset = 32000;   // row 100
        // Main loop, sprites and lamps.
        d.launch_message = nullptr;  // its launch rules show their own
        d.launch_restores_palette = true;
        d.plunger_pull_step = 10;
        d.plunger_pull_below = 400;
        d.blit_strip_rows = false;
        return d;
    }();
    return def;
}

}  // namespace tables::temlow
