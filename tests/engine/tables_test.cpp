// Every table program starts, shows its picture, runs its intro, waits in the shooter lane
// and leaves through the exit path.
#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/arith.h"
#include "support.h"
#include "tables/braskett/braskett.h"
#include "tables/delvane/delvane.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/kestrill/kestrill.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"
#include "tables/quorvel/quorvel.h"
#include "tables/temlow/temlow.h"
#include "tables/vorlan/vorlan.h"
#include "tables/zirawen/zirawen.h"

namespace {

// The placeholder picture with points in the decorative band and next to it.
struct MarkedPoint {
    int x, y;
    uint8_t colour;
};
constexpr MarkedPoint kMarks[] = {{10, 10, 0xD3}, {11, 10, 0xE6}, {12, 10, 0xD2}, {13, 10, 0xE7},
                                  {20, 300, 0xDF}, {21, 399, 0xE0}};

display::TableArt marked_art() {
    display::TableArt art = display::placeholder_art("TEST");
    for (const MarkedPoint& p : kMarks) art.picture[size_t(p.y) * 320 + size_t(p.x)] = p.colour;
    return art;
}

bool is_decor(uint8_t c) { return c >= 0xD3 && c <= 0xE6; }

TEST(Tables, EachStartsRunsItsIntroWaitsAndExits) {
    for (auto* def_of : {tables::plombar::definition, tables::kestrill::definition, tables::vorlan::definition,
                         tables::zirawen::definition, tables::delvane::definition, tables::grellin::definition,
                         tables::quorvel::definition, tables::braskett::definition, tables::murrel::definition,
                         tables::temlow::definition, tables::heskett::definition}) {
        engine::TableDef def = def_of();
        def.art = marked_art;
        // The placeholder's shooter lane has its floor on the playfield level (BRASKETT
        // serves on its upper level, where the placeholder has no floor).
        def.serve_level = 0;
        SCOPED_TRACE(def.name);
        rztest::TableRun run(def, rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt));
        engine::Game& g = *run.g;
        const bool first = g.first_series();
        bool checked = false;
        run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
            if (frame != 240) return;
            checked = true;
            // The intro is over and the prompt shown.
            EXPECT_EQ(g.intro_frame, first ? 177 : 182);
            EXPECT_EQ(g.message_text, "PRESS SPACE TO BEGIN");
            EXPECT_EQ(g.dmd_effect, first ? 6 : 7);
            // A ball waits in the shooter lane (QUORVEL has none: its ball comes at the launch).
            EXPECT_EQ(g.BallSlot.active[0], def.plunger_lane ? 1 : 0);
            if (def.plunger_lane) {
                EXPECT_EQ(g.BallSlot.x[0], def.serve_x);
                // The placeholder picture has a floor in the shooter lane: the served ball falls onto it.
                EXPECT_GE(g.BallSlot.y[0], def.serve_y);
            }
            // The palette has faded in and the picture is on screen.
            EXPECT_EQ(m.vga().dac_component(0x30, 0), g.current_palette[0x30 * 3]);
            if (!first) {
                EXPECT_EQ(g.current_palette[0x30 * 3], g.table_palette[0x30 * 3] >> 2);
            }
            EXPECT_GT(g.current_palette[0x30 * 3], 30);
            const display::Layout& l = display::layout(def.series);
            const uint16_t start = m.vga().latched_start();
            EXPECT_TRUE(start == l.page_a + g.camera_row * 80 || start == l.page_b + g.camera_row * 80);
            m.request_quit();
        };
        EXPECT_EQ(run.run(), 0);
        EXPECT_TRUE(checked);
        EXPECT_EQ(run.m.bios_get_video_mode(), 0x03);
        EXPECT_EQ(run.m.rd8(rztest::kBankAt), 'S');
        // The map kept in memory: the decorative band is gone, except in QUORVEL and GRELLIN.
        for (const MarkedPoint& p : kMarks) {
            const uint8_t now = run.m.rd8(plat::FarPtr(uint16_t(g.map_segment + p.y * 20), uint16_t(p.x)));
            const bool blanked = def.blank_decor_colours && is_decor(p.colour);
            EXPECT_EQ(now, blanked ? 0x2A : p.colour) << p.x << "," << p.y;
        }
    }
}

TEST(Tables, GrellinDimsItsPaletteToThreeQuarters) {
    engine::TableDef def = tables::grellin::definition();
    def.art = marked_art;
    rztest::TableRun run(def, rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt));
    const uint8_t before = run.g->table_palette[0x3C * 3];
    engine::read_command_line(*run.g);
    engine::start_up(*run.g);
    EXPECT_EQ(run.g->table_palette[0x3C * 3], before - (before >> 2));
}

TEST(Tables, ZeroDivisorFromTheTuningEntryIsDefined) {
    EXPECT_EQ(engine::div_trunc16(-400 * 20, 17), -470);
    EXPECT_EQ(engine::div_trunc16(-7, 2), -3);
    EXPECT_EQ(engine::div_trunc16(1000, 0), 1000);
    EXPECT_EQ(engine::div_trunc16(70000, 1), 32767);
    EXPECT_EQ(engine::div_trunc16(INT32_MIN, -1), 32767);
}

}  // namespace
