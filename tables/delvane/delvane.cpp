#include "tables/delvane/delvane.h"

namespace tables::delvane {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::second_series_table("delvane", "DELVANE");
        d.tuning = {17, 17, 7, 4, 6, 2, 4, 3, 3, 4};
        d.physics.set_upper_walls(0xB0, 0xBB);
        d.physics.test_limit = 379;
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::None;
        d.flippers.line_twice = false;  // lines one point thick
        d.player_state_size = 143;
        d.lamp_count = 74;
        d.strip_first_row_colour = 0x2F;
        d.strip_colour = 0x2F;
        d.start_prompt_colour = 0x4B;
        d.serve_x = 290;
        d.serve_y = 354;
        // Main loop, sprites and lamps.
        d.lamp_order = display::kLampOrderDelvane;
        d.plunger_pull_step = 10;
        d.plunger_pull_below = 700;
        d.plunger_row = 371;
        d.plunger_row_shift = 5;
        d.plunger_row_test = false;
        return d;
    }();
    return def;
}

}  // namespace tables::delvane
