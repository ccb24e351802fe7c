#include "tables/kestrill/kestrill.h"

namespace tables::kestrill {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("kestrill", "KESTRILL");
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 4};
        d.physics.set_upper_walls(0xB2, 0xB6);
        d.player_state_size = 143;
        d.strip_first_row_colour = 0x00;
        d.strip_colour = 0x00;
        d.tuning_returns_to_play = true;
        // Started without the launcher when 83h and 85h hold these two letters (a build setting).
        d.developer_start = true;
        d.developer_letters[0] = KESTRILL_DEVELOPER_LETTERS[0];
        d.developer_letters[1] = KESTRILL_DEVELOPER_LETTERS[1];
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderPlombar;
        d.plunger_row = 354;
        return d;
    }();
    return def;
}

}  // namespace tables::kestrill
