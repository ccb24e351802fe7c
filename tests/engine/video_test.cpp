// The video mode, pages, split line and palette fades.
#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/timing.h"
#include "support.h"
#include "tables/braskett/braskett.h"
#include "tables/grellin/grellin.h"
#include "tables/plombar/plombar.h"

namespace {

using rztest::TableRun;

// One colour everywhere: the picture and the palette of a test table.
display::TableArt plain_art() {
    display::TableArt art;
    // Every picture byte is colour 7, so any pixel copied from the picture reads 7 in each plane;
    // every palette component is 255.
    art.picture.assign(display::kPictureBytes, 7);
    art.palette.fill(255);
    return art;
}

// The copy keeps the caller's definition untouched; only the art source changes, so the table's
// own picture and palette are never loaded.
engine::TableDef plain(const engine::TableDef& def) {
    engine::TableDef d = def;
    d.art = plain_art;
    return d;
}

// Reads one byte of VGA plane `p` (0 to 3); offsets count bytes within a plane, 80 to a row.
uint8_t plane(TableRun& run, int p, uint16_t offset) { return run.m.vga().plane_byte(p, offset); }

// Lines below the series minimum are raised to it (PLOMBAR 400 becomes 421, GRELLIN 400 becomes
// 441); lines at or above it, up to 0x2FF, pass unchanged.
TEST(Video, SplitLineIsRaisedToTheSeriesMinimum) {
    struct Case {
        const engine::TableDef& (*def)();
        uint16_t line, expected;
    } cases[] = {
        {tables::plombar::definition, 400, 421}, {tables::grellin::definition, 400, 441},
        {tables::plombar::definition, 421, 421}, {tables::grellin::definition, 450, 450},
        {tables::plombar::definition, 480, 480}, {tables::plombar::definition, 0x2FF, 0x2FF},
    };
    for (const Case& c : cases) {
        TableRun run(c.def(), "");
        display::init_video(*run.g);
        display::set_split_line(*run.g, c.line);
        EXPECT_EQ(run.m.vga().line_compare(), c.expected) << c.line;
        // The other bits of the two overflow registers stay as CrtcTable sets them.
        EXPECT_EQ(run.m.vga().crtc(0x07) & ~0x10, 0x3E & ~0x10);
        EXPECT_EQ(run.m.vga().crtc(0x09) & ~0x40, 0x41 & ~0x40);
    }
}

TEST(Video, SplitLine480HidesTheStrip) {
    const engine::TableDef def = plain(tables::plombar::definition());
    TableRun run(def, "");
    engine::Game& g = *run.g;
    display::init_video(g);
    display::select_page(g, 0);
    display::copy_picture_to_page(g, g.picture_segment);
    // Colour 5 fills the strip and colour 7 fills page A; the two palette entries below make them
    // red and green on the rendered screen.
    display::fill_dmd_area(g, 5, 5);
    display::select_page(g, 2);  // page A on screen
    display::set_palette_entry(g, 5, 63, 0, 0);
    display::set_palette_entry(g, 7, 0, 63, 0);
    std::vector<uint32_t> screen(plat::kScreenW * plat::kScreenH);
    const uint32_t red = run.m.vga().dac_rgb(5), green = run.m.vga().dac_rgb(7);

    display::set_split_line(g, 421);
    run.m.vga().render(screen.data());
    EXPECT_EQ(screen[0], green);
    EXPECT_EQ(screen[239 * 320], red);  // the strip under the split line

    // At 480 the split lies below the last rendered row, so row 239 shows page A instead of the
    // strip.
    display::set_split_line(g, 480);
    run.m.vga().render(screen.data());
    EXPECT_EQ(screen[239 * 320], green);
}

TEST(Video, StripRowZeroHoldsTheFillAfterPageBWrapped) {
    for (auto* def : {tables::plombar::definition, tables::grellin::definition}) {
        const engine::TableDef d = plain(def());
        SCOPED_TRACE(d.name);
        TableRun run(d, "");
        engine::Game& g = *run.g;
        display::init_video(g);
        display::select_page(g, 0);
        display::copy_picture_to_page(g, g.picture_segment);
        display::select_page(g, 2);
        // Page B is written last, so its overrun onto strip row 0 is what the next checks see.
        display::copy_picture_to_page(g, g.picture_segment);
        // The last 64 bytes of page B's last row ran past the plane into strip row 0.
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(plane(run, p, 0x00), 7);
            EXPECT_EQ(plane(run, p, 0x3F), 7);
            EXPECT_EQ(plane(run, p, 0x40), 0);
        }
        run.m.vga().set_plane_byte(2, 19 * 80, 9);  // first series: strip row 19 is not filled
        // In the first series, row 0 takes the first colour and rows 1 to 18 the second, stopping
        // before row 19. In the second series, every row from 0 to at least 29 takes the second
        // colour.
        display::fill_dmd_area(g, 0x23, 0x2F);
        const bool first = g.first_series();
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(plane(run, p, 0x00), first ? 0x23 : 0x2F);
            EXPECT_EQ(plane(run, p, 79), first ? 0x23 : 0x2F);
            EXPECT_EQ(plane(run, p, 80), 0x2F);
            EXPECT_EQ(plane(run, p, 18 * 80 + 79), 0x2F);
        }
        EXPECT_EQ(plane(run, 2, 19 * 80), first ? 9 : 0x2F);
        if (!first) {
            EXPECT_EQ(plane(run, 0, 29 * 80 + 79), 0x2F);
        }
    }
}

TEST(Video, StartUpLeavesTheStripFilled) {
    TableRun run(plain(tables::plombar::definition()), rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt));
    engine::read_command_line(*run.g);
    engine::start_up(*run.g);
    // Offsets 0 to 0x95F (30 rows of 80 bytes) are the strip in front of page A at 0x960. After
    // start_up the strip holds colour 5 throughout, including the bytes page B's overrun had
    // written.
    for (int p = 0; p < 4; ++p)
        for (uint16_t off : {0, 0x3F, 0x40, 0x95F}) EXPECT_EQ(plane(run, p, off), 5) << off;
    EXPECT_EQ(plane(run, 0, 0x960), 7);  // page A
}

TEST(Video, PageVariables) {
    struct Case {
        const engine::TableDef& (*def)();
        uint16_t a, b;
    } cases[] = {{tables::plombar::definition, 0x0960, 0x84D0}, {tables::grellin::definition, 0x0640, 0x8340}};
    for (const Case& c : cases) {
        TableRun run(c.def(), "");
        engine::Game& g = *run.g;
        const engine::VideoDataBlock& v = g.VideoData;
        display::init_video(g);
        display::select_page(g, 0);
        // Page 0 draws into A while B is shown, and the start address is latched at once rather
        // than at the next retrace.
        EXPECT_EQ(v.draw_page, c.a);
        EXPECT_EQ(v.shown_page, c.b);
        EXPECT_EQ(run.m.vga().start_address(), c.b);
        EXPECT_EQ(run.m.vga().latched_start(), c.b);  // on screen at once

        // flip_and_scroll shows the page held in shown_page at the scroll offset (B plus 400
        // here), returns that page, then swaps draw_page and shown_page.
        EXPECT_EQ(display::flip_and_scroll(g, 400), c.b);
        EXPECT_EQ(v.draw_page, c.b);
        EXPECT_EQ(v.shown_page, c.a);
        EXPECT_EQ(v.scroll_offset, 400);
        EXPECT_EQ(run.m.vga().start_address(), c.b + 400);

        EXPECT_EQ(display::flip_and_scroll(g, 80), c.a);
        EXPECT_EQ(run.m.vga().start_address(), c.a + 80);

        // Here select_page(g, 2) leaves both page variables as they were; the latched start is the
        // one the last flip set.
        display::select_page(g, 2);
        EXPECT_EQ(v.draw_page, c.b);
        EXPECT_EQ(v.shown_page, c.a);
        EXPECT_EQ(run.m.vga().latched_start(), c.a + 80);
    }
}

TEST(Video, InitVideoTables) {
    TableRun run(tables::plombar::definition(), "");
    display::init_video(*run.g);
    const engine::VideoDataBlock& v = run.g->VideoData;
    EXPECT_EQ(v.RowOffsets[479], 479 * 80);
    // BitReverse mirrors a byte's bits: 0x3A is 00111010, and reversed it reads 01011100, which is
    // 0x5C.
    EXPECT_EQ(v.BitReverse[0x01], 0x80);
    EXPECT_EQ(v.BitReverse[0x3A], 0x5C);
    EXPECT_FALSE(run.m.vga().chain4());
    EXPECT_EQ(run.m.vga().row_pitch(), 80);
    EXPECT_EQ(run.m.vga().line_compare(), 421);
}

TEST(Fades, FadeOutEndsAtTwoAndSparesColoursFromTheLimit) {
    for (uint8_t limit : {uint8_t(0xFF), uint8_t(0)}) {
        TableRun run(tables::plombar::definition(), "");
        engine::Game& g = *run.g;
        display::init_video(g);
        g.current_palette.fill(63);
        g.current_palette[3] = 1;
        display::set_palette_entry(g, 255, 63, 63, 63);
        g.fade_limit = limit;
        engine::wait_frame(g);  // counting from the end of a retrace
        const uint64_t start = run.m.frame();
        display::fade_out(g);
        // The fade lasts 18 frames. Components end at 2, except a component that starts at 1,
        // which ends at 0. With limit 0xFF, colour 255 keeps 63; with limit 0, it fades like the
        // rest.
        EXPECT_EQ(run.m.frame() - start, 18u);
        EXPECT_EQ(g.current_palette[0], 2);
        EXPECT_EQ(g.current_palette[3], 0);
        EXPECT_EQ(g.current_palette[254 * 3 + 2], 2);
        EXPECT_EQ(run.m.vga().dac_component(254, 2), 2);
        const uint8_t c255 = limit == 0xFF ? 63 : 2;
        EXPECT_EQ(g.current_palette[255 * 3], c255);
        EXPECT_EQ(run.m.vga().dac_component(255, 0), c255);
    }
}

TEST(Fades, SecondSeriesFadeInTakes34IntroFrames) {
    TableRun run(plain(tables::plombar::definition()), "");  // every target 63
    engine::Game& g = *run.g;
    display::init_video(g);
    g.current_palette[5] = 62;  // a component above its target is left alone
    g.table_palette[5] = 0;
    for (g.intro_frame = 0; g.intro_frame < 34; ++g.intro_frame) display::fade_in_palette(g);
    EXPECT_EQ(g.current_palette[0], 63);
    EXPECT_EQ(g.current_palette[5], 62);
    EXPECT_EQ(run.m.vga().dac_component(100, 1), 63);
    // Only intro frames 0 to 33 step the fade; later frames leave a lowered component where it is.
    g.current_palette[0] = 10;
    for (g.intro_frame = 34; g.intro_frame < 40; ++g.intro_frame) display::fade_in_palette(g);
    EXPECT_EQ(g.current_palette[0], 10);
}

TEST(Fades, FirstSeriesFadeInRunsItsPassesFromBlack) {
    struct Case {
        const engine::TableDef& (*def)();
        uint64_t passes;
    } cases[] = {{tables::grellin::definition, 15}, {tables::braskett::definition, 17}};
    for (const Case& c : cases) {
        TableRun run(plain(c.def()), "");
        engine::Game& g = *run.g;
        display::init_video(g);
        g.current_palette.fill(40);
        engine::wait_frame(g);  // counting from the end of a retrace
        const uint64_t start = run.m.frame();
        display::fade_in_palette(g);
        // The first series runs all its passes in one call, one frame each, starting from black
        // whatever the current palette holds: 15 passes reach 58 and 17 reach 60.
        EXPECT_EQ(run.m.frame() - start, c.passes);
        EXPECT_EQ(g.current_palette[0], c.passes == 15 ? 58 : 60);  // from 0, not from 40
        EXPECT_EQ(run.m.vga().dac_component(0, 0), g.current_palette[0]);
    }
}

}  // namespace
