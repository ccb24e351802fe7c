/*
 * Builds first- and second-series table definitions with a fixed tuning and 20 lamps. Play starts
 * such a table from a launcher tail, reads its command line and runs start-up. It then serves ball
 * 0 at the table's serve spot with camera row 182. Tests drive it with pass() and key(), and read
 * video pages through page_point().
 */
#include "fixture.h"

#include "engine/main_loop.h"
#include "engine/startup.h"

namespace mltest {

engine::TableDef second_series_fixture() {
    engine::TableDef d = engine::second_series_table("fixture", "FIXTURE");
    d.tuning = {17, 17, 5, 2, 2, 2, 2, 3, 3, 4};
    d.lamp_count = 20;
    return d;
}

engine::TableDef first_series_fixture() {
    engine::TableDef d = engine::first_series_table("fixture", "FIXTURE");
    d.tuning = {17, 17, 5, 4, 5, 2, 4, 3, 3, 4};
    d.lamp_count = 20;
    return d;
}

Play::Play(const engine::TableDef& def, char options, char who)
    : run(def, rztest::launcher_tail(who, rztest::kDriverAt, rztest::kBankAt, '3', '1', options)), g(*run.g) {
    engine::read_command_line(g);
    engine::start_up(g);
    engine::BallSlotBlock& b = g.BallSlot;
    b.active[0] = 1;
    b.x[0] = def.serve_x;
    b.y[0] = def.serve_y;
    g.camera_row = 182;
}

void Play::pass(int n) {
    for (int i = 0; i < n; ++i) engine::main_loop_pass(g);
}

void Play::key(uint8_t code) {
    g.m.queue_key_bytes(plat::KeyBytes{1, {code, 0}});
    // This blocks until the interrupt has recorded the scan code, so the key is seen before the
    // next pass.
    g.m.spin_until([&] { return g.last_scan_code == code; });
}

uint8_t page_point(engine::Game& g, uint16_t page_base, int x, int row) {
    // Four pixels share a byte across the planes; for example, x=8 at row 20 gives plane 0 at
    // offset page_base+1602.
    return g.m.vga().plane_byte(x & 3, uint16_t(page_base + row * 80 + x / 4));
}

}  // namespace mltest
