#include "tables/plombar/plombar.h"

namespace tables::plombar {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("plombar", "PLOMBAR");
        d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 4};
        d.player_state_size = 143;
        d.lamp_count = 63;
        d.tuning_returns_to_play = true;
        return d;
    }();
    return def;
}

}  // namespace tables::plombar
