/*
 * Builds a game on its own machine with the playfield map at a fixed segment, clears the map to
 * colour 0, and gives tests ways to paint the map and place balls.
 */
#include "fixture.h"

#include "display/table_art.h"

namespace rztest {

namespace {
constexpr uint16_t kMapSegment = 0x6000;
}

PhysicsRun::PhysicsRun(const engine::TableDef& table) : def(table) {
    g = std::make_unique<engine::Game>(m, dos, def);
    g->map_segment = kMapSegment;
    g->map_segment_lower = uint16_t(kMapSegment + display::kHalfParagraphs);
    // The whole picture is cleared before the rules set up the player state.
    for (int y = 0; y < display::kPictureHeight; ++y) paint_row(y, 0, display::kPictureWidth - 1, 0);
    g->rules->init_player_state(*g);
}

plat::FarPtr PhysicsRun::map_point(int x, int y) const {
    // Each 320-byte row is 20 paragraphs, so (5, 3) is segment base + 60, offset 5.
    return plat::FarPtr(uint16_t(g->map_segment + y * 20), uint16_t(x));
}

void PhysicsRun::paint_row(int y, int x0, int x1, uint8_t colour) {
    for (int x = x0; x <= x1; ++x) paint(x, y, colour);
}

void PhysicsRun::paint_column(int x, int y0, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y) paint(x, y, colour);
}

void PhysicsRun::ball(int slot, int x, int y, int vx, int vy, int level) {
    engine::BallSlotBlock& b = g->BallSlot;
    b.active[slot] = 1;
    b.x[slot] = int16_t(x);
    b.y[slot] = int16_t(y);
    b.vx[slot] = int16_t(vx);
    b.vy[slot] = int16_t(vy);
    // Zeroed remainders make the first step move by the velocity alone.
    b.x_fraction[slot] = b.y_fraction[slot] = 0;
    b.level[slot] = uint16_t(level);
}

}  // namespace rztest
