#include "tables/braskett/braskett.h"

namespace tables::braskett {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("braskett", "BRASKETT");
        d.tuning = {17, 17, 6, 4, 5, 2, 4, 3, 3, 4};
        // CFh-D0h are bumpers (hooked only inside the area, walls while the hook rests),
        // D1h-D2h never count, D3h-FFh are walls.
        d.physics.set_walls(0xCF, 0xFF);
        d.physics.set_hook(0xCF, 0xD0);
        d.physics.free_lo = 0xD1;
        d.physics.free_hi = 0xD2;
        d.physics.hook_in_area_only = true;
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xBC, 0xC7);
        d.physics.set_caps(4, 4, 384);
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
