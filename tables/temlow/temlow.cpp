#include "tables/temlow/temlow.h"

namespace tables::temlow {

const engine::TableDef& definition() {
    static const engine::TableDef def = [] {
        engine::TableDef d = engine::first_series_table("temlow", "TEMLOW");
        d.tuning = {17, 17, 4, 4, 6, 2, 4, 3, 3, 4};
        d.physics.set_walls(0xD1, 0xFD);
        d.physics.set_hook(0xD1, 0xD2);
        d.physics.flipper_line = 0xDF;
        d.physics.set_upper_walls(0xB0, 0xBB);
        d.physics.set_caps(4, 5, 384);
        d.physics.upper_kick = engine::PhysicsForm::UpperKick::BySide;
        d.physics.side_kick_any_y = false;
        // Four flippers (lower left, lower right, upper right, upper left); each frame is
        // drawn with its upper twin (left + 12, right + 4).
        d.flippers.last_frame = 15;
        d.flippers.left_twin = 12;
        d.flippers.right_twin = 4;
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
