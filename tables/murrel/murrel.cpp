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
        return d;
    }();
    return def;
}

}  // namespace tables::murrel
