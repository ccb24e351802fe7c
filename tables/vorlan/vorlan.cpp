#include "tables/vorlan/vorlan.h"

namespace tables::vorlan {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("vorlan", "VORLAN");
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 5};
        d.physics.set_upper_walls(0xA8, 0xB7);
        d.player_state_size = 129;
        d.tuning_returns_to_play = true;
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderVorlan;
        return d;
    }();
    return def;
}

}  // namespace tables::vorlan
