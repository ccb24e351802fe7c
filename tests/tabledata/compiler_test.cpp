// The table data compiler: what it refuses, what its validation finds, and the forms it
// supports for the tables still to come.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "display/table_data.h"
#include "tables/shared/palette_flippers.h"
#include "tests/tabledata/shared_fonts.h"
#include "tools/tablec/model.h"

namespace {

// A small table: a floor, one wall, one element and its colours.
const char* kBase = R"(table plombar
ramp 00h-97h 0 0 0 255 255 255
ramp 98h-FEh 0 0 0 255 255 255
element B7h lane
rect decor 10h 0,0 320,400
rect wall E7h 0,390 320,10
rect trigger B7h 100,100 20,3
lamps 0
)";

// The first problem found with `extra` added to the base table, or "" when it compiles.
std::string first_problem(const std::string& extra, const char* base = kBase) {
    try {
        const tablec::Source s = tablec::parse_source_text(std::string(base) + extra, "t.tbl");
        const tablec::Compiled c = tablec::compile(s, shared_fonts());
        const std::vector<std::string> v = tablec::validate(s, c);
        return v.empty() ? "" : v.front();
    } catch (const tablec::SourceError& e) {
        return e.what();
    }
}

// Every other test adds to kBase, so kBase by itself must compile with no problem.
TEST(TableCompiler, TheBaseTableCompiles) { EXPECT_EQ(first_problem(""), ""); }

// Each case checks only that the expected text appears in the first message. The last case's hook
// range D0h-D3h ends on D3h, and the message must name that colour.
TEST(TableCompiler, RefusesColoursOfTheWrongBandForTheirRole) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"rect wall D5h 10,10 5,5\n", "blanked from the map"},          // walls never in D3h-E6h
        {"rect wall DFh 10,10 5,5\n", "blanked from the map"},                       // nor the flipper line colour
        {"rect wall FFh 10,10 5,5\n", "message colour"},
        {"rect trigger B8h 10,10 5,5\n", "not an element colour"},      // jump table does not know it
        {"rect trigger C0h 10,10 5,5\n", "not an element colour"},
        {"rect decor F0h 10,10 5,5\n", "not a decor colour"},          // a wall drawn as decoration
        {"rect decor B7h 10,10 5,5\n", "not a decor colour"},
        {"rect decor FFh 10,10 5,5\n", "message colour"},
        {"rect hook E7h 10,10 5,5\n", "not a hook colour"},
        {"rect rail 98h 10,10 5,5\n", "not a rail colour"},
        {"rect overlay A1h 10,10 5,5\n", "not a overlay colour"},      // rails are walls above
        {"element D5h x\n", "outside the table's trigger band"},
        {"element A0h x\n", "outside the table's trigger band"},       // below the jump table
        {"rect decor 10h-1Fh 10,10 5,5\nrect wall E7h-E9h 0,0 5,5\nrect hook D0h-D3h 0,0 5,5\n", "D3h"},
    };
    for (const Case& c : cases) {
        const std::string p = first_problem(c.line);
        // The line and the actual message are printed, so a mismatch shows which case failed and
        // what came back instead.
        EXPECT_NE(p.find(c.expected), std::string::npos) << c.line << " gave: " << p;
    }
}

TEST(TableCompiler, UsesEachTablesOwnBands) {
    // D5h is a GRELLIN overlay colour, and GRELLIN blanks nothing: E5h is a bumper there.
    const char* grellin = "table grellin\nramp 00h-FFh 0 0 0 255 255 255\nrect decor 10h 0,0 320,400\nlamps 0\n";
    // The same D5h that plombar refuses as a wall (the first case above) is taken as an overlay
    // here, because the bands come from the table named in the first statement.
    EXPECT_EQ(first_problem("rect overlay D5h 0,0 5,5\nrect hook E5h 0,0 5,5\n", grellin), "");
    EXPECT_NE(first_problem("rect wall D5h 0,0 5,5\n", grellin).find("not a wall colour"), std::string::npos);
    // KESTRILL's jump table starts at B1h.
    const char* kestrill = "table kestrill\nramp 00h-FFh 0 0 0 255 255 255\nrect decor 10h 0,0 320,400\nlamps 0\n";
    EXPECT_EQ(first_problem("element B8h x optional\n", kestrill), "");
    EXPECT_NE(first_problem("element B0h x\n", kestrill).find("outside"), std::string::npos);
}

TEST(TableCompiler, ValidationFindsWhatTheRulesWouldMiss) {
    struct Case {
        const char* lines;
        const char* expected;
    } cases[] = {
        {"element B8h other\n", "element other (B8h) is not on the picture"},
        {"check free 100,380\n", "touches wall colour E7h"},
        {"check colour 100,100 B8h \"lane\"\n", "has colour B7h, not B8h"},
        {"rect decor 00h 0,0 5,5\ncolour 00h 0 0 0\ncolour 11h 1 1 1\n", ""},
        {"lamps 2\nlampstyle s unlit 20h lit 21h\nlamp 1 s circle 50,50 r3\n", "lamp 2 has no sprite"},
        {"lamps 1\nlampstyle s unlit 20h lit 21h\nlamp 1 s circle 50,50 r3 bevel 2\n", "bevel is for rect and poly"},
        {"lamps 1\nlampstyle s unlit 20h lit 21h\nlamp 1 s rect 50,50 8,6 bevel 0\n", "1-16 points wide"},
        {"lamps 1\nlampstyle s unlit 20h-21h lit 22h-24h\nlamp 1 s poly 50,50 60,50 55,58 bevel 2\n", ""},
        {"lamps 2\nlampstyle s unlit 20h lit 21h\nlamp 1 s circle 50,50 r3\nlamp 2 s circle 55,50 r3\n",
         "lamp 1's sprite covers lamp 2"},
        {"flipper f pivot 100,300 base 100,300 length 30 radius 5,3 angles -20,20 box 96,290 24,20 body 40h\n",
         "lies outside its frames"},
        {"flipper f pivot 100,300 base 100,300 length 30 radius 5,3 angles -20,20 box 92,270 48,60 body 40h\n"
         "rect wall E7h 120,296 4,4\n",
         "lies on map colour E7h"},
        {"plunger 292,378 12,23 head 40h body 41h\n", "plunger head colour 40h is not a wall colour"},
        // Animation frames: decor colours only, whole bytes, no lamp sprite over them, and
        // not together with an extra sprite table.
        {"bitmap a 4,1 .=10h #=E7h\n.#..\nanimation 100,100 a\n", "animation colour E7h is not a decor colour"},
        {"bitmap a 4,1 .=10h\n....\nanimation 102,100 a\n", "multiples of 4 points"},
        {"bitmap a 8,4 .=10h\n........\n........\n........\n........\nanimation 200,250 a\n"
         "lamps 1\nlampstyle s unlit 20h lit 21h\nlamp 1 s circle 210,252 r3\n",
         "lamp 1's sprite covers the animation frame a"},
        {"bitmap a 4,1 .=10h\n....\nanimation 100,100 a\nsprites 0,0 a\n", "not both"},
        {"bitmap a 4,1 .=10h #=11h\n.#..\nanimation 100,100 a\ncheck colour 101,100 11h\n", ""},
    };
    for (const Case& c : cases) {
        const std::string p = first_problem(c.lines);
        if (*c.expected == 0) EXPECT_EQ(p, "") << c.lines;
        else EXPECT_NE(p.find(c.expected), std::string::npos) << c.lines << " gave: " << p;
    }
}

TEST(TableCompiler, ReportsWhereASourceIsWrong) {
    EXPECT_NE(first_problem("polygon wall E7h 1,1 2,2 3,3\n").find("t.tbl:9: unknown statement"), std::string::npos);
    EXPECT_NE(first_problem("rect wall E7h 1,1\n").find("needs more values"), std::string::npos);
    EXPECT_NE(first_problem("ramp 10h-20h 1 2 3 4 5 6 7\n").find("needs two or more"), std::string::npos);
    EXPECT_NE(first_problem("text decor 10h huge 1,1 \"A\"\n").find("unknown font"), std::string::npos);
    // Here the base itself lacks the opening `table NAME` statement, and the next line names a
    // table the compiler does not know.
    EXPECT_NE(first_problem("", "rect decor 10h 0,0 5,5\n").find("'table NAME'"), std::string::npos);
    EXPECT_NE(first_problem("", "table pinball\n").find("unknown table"), std::string::npos);
    // A long word is quoted short: 100000 bytes of statement, or of number, give a line of error.
    const std::string long_word(100000, 'x');
    // Whether the long word is a statement or a number, the message must quote its first 40
    // characters followed by "..." and stay under 120 characters in all.
    for (const std::string& line : {long_word + "\n", "circle decor 10h " + long_word + ",5 r3\n"}) {
        const std::string p = first_problem(line);
        EXPECT_NE(p.find(": '" + std::string(40, 'x') + "'..."), std::string::npos) << p.substr(0, 200);
        EXPECT_LT(p.size(), 120u) << p.substr(0, 200);
    }
}

TEST(TableCompiler, BadNumbersAndShapesOffThePictureAreRefusedWithTheirLine) {
    // The shared flipper prefix, so that each case changes only the box, base, length or vertical
    // position.
    const std::string flip = "flipper f pivot 100,300 base 93,300 length 30 radius 5,3 angles -20,20 ";
    struct Case {
        std::string line, expected;
    } cases[] = {
        // numbers too large for the arithmetic, or no numbers at all
        {"rect decor 10h 0,99999999999999999999 5,5\n", "t.tbl:9: number out of range"},
        {"rect decor 10h 0,1e300 5,5\n", "t.tbl:9: number out of range"},
        {"circle decor 10h nan,5 r3\n", "t.tbl:9: not a number: 'nan'"},
        {"circle decor 10h 5,5 rinf\n", "t.tbl:9: number out of range"},
        {"colour FFFFFFFFFFFFFFFFFFFFh 0 0 0\n", "t.tbl:9: number out of range"},
        {"arc wall E7h w3 160,200 r1e9 0 1e9\n", "t.tbl:9: number out of range"},
        {"lamps 1\nlampstyle s unlit 20h lit 21h\nlamp 1 s circle 50,50 r3\nattract blink 1-99999999999\n",
         "t.tbl:12: number out of range"},
        // sizes whose drawing would never end
        {"text decor 10h large 10,10 \"A\" s100000\n", "t.tbl:9: text scale out of range"},
        {"text decor 10h large 10,10 \"A\" spacing99999\n", "t.tbl:9: text spacing out of range"},
        // sprites and positions off the 320x400 picture
        {"plunger 316,390 8,23 head EBh-EFh body 2Ch-33h\n", "t.tbl:9: the plunger lies off the picture"},
        {"plunger 292,-5 12,23 head EBh-EFh body 2Ch-33h\n", "t.tbl:9: the plunger lies off the picture"},
        {flip + "box 92,280 -44,40 body 40h\n", "t.tbl:9: the flipper box lies off the picture"},
        {flip + "box 300,280 24,40 body 40h\n", "t.tbl:9: the flipper box lies off the picture"},
        {flip + "box 92,380 44,40 body 40h\n", "t.tbl:9: the flipper box lies off the picture"},
        {"flipper f pivot 100,300 base -5,300 length 30 radius 5,3 angles -20,20 box 92,280 44,40 body 40h\n",
         "t.tbl:9: the flipper base lies off the picture"},
        {"flipper f pivot 100,300 base 93,300 length 0 radius 5,3 angles -20,20 box 92,280 44,40 body 40h\n",
         "t.tbl:9: a flipper's length and radii are above 0"},
        {"flipper f pivot 100,300 base 93,0 length 30 radius 5,3 angles -20,20 box 92,280 44,40 body 40h\n",
         "lies outside the half of the map of its base"},
    };
    for (const Case& c : cases) {
        const std::string p = first_problem(c.line);
        EXPECT_NE(p.find(c.expected), std::string::npos) << c.line << " gave: " << p;
    }
    // A degenerate circle is drawn without undefined arithmetic.
    EXPECT_EQ(first_problem("circle decor 10h-12h 10.5,10.5 r0 radial 1,1 r0\n"), "");
}

TEST(TableCompiler, IncludesNameTheirLineAndAreReadOnce) {
    // Each run writes its files under gtest's temporary directory and removes them at the end.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tablec_includes";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    auto problem = [&](const std::string& main) {
        write("main.tbl", main);
        try {
            tablec::parse_source((dir / "main.tbl").string());
            return std::string();
        } catch (const tablec::SourceError& e) {
            return std::string(e.what());
        }
    };
    write("loop.tbl", "# a loop through another spelling of the same file\ninclude ./loop.tbl\n");
    write("part.tbl", "lamps 0\n");
    EXPECT_EQ(problem("table plombar\ninclude part.tbl\n"), "");
    const std::string loop = problem("table plombar\ninclude loop.tbl\n");
    EXPECT_NE(loop.find("loop.tbl:2: "), std::string::npos) << loop;
    EXPECT_NE(loop.find("./loop.tbl is included twice"), std::string::npos) << loop;
    EXPECT_NE(problem("table plombar\ninclude part.tbl\ninclude ../tablec_includes/part.tbl\n").find("main.tbl:3:"),
              std::string::npos);
    EXPECT_NE(problem("table plombar\n\ninclude missing.tbl\n").find("main.tbl:3: "), std::string::npos);
    EXPECT_NE(problem("table plombar\ninclude .\n").find("main.tbl:2: "), std::string::npos);  // a folder
    std::filesystem::remove_all(dir);
}

TEST(TableCompiler, FlipperLinesAndFramesComeFromOneDescription) {
    const std::string src = std::string(kBase) +
                            "flipper f pivot 100,300 base 93,300 length 30 radius 5,3 angles -20,20 box 92,280 44,40 "
                            "body 40h-42h rim 43h shapes 0,0,3,3,3,6,6,6,9,9,9 frames 0,3,6,9\n";
    const tablec::Source s = tablec::parse_source_text(src, "t.tbl");
    const tablec::Compiled c = tablec::compile(s, shared_fonts());
    const std::vector<std::string> problems = tablec::validate(s, c);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(c.flippers.size(), 1u);
    const tablec::CompiledFlipper& f = c.flippers[0];
    // The 11 angle entries use only the values 0, 3, 6 and 9, which gives four shapes. Entries 9
    // and 10 both hold 9, so they share a shape.
    EXPECT_EQ(f.shapes.size(), 4u);  // four distinct shapes for the eleven angles
    EXPECT_EQ(f.shape_of[10], f.shape_of[9]);
    // Each frame shows a body whose outline is exactly the line shape of its angle.
    const int frame_for_shape[4] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        const tablec::Sprite& fr = f.frames[size_t(k)];
        // Frame k is checked against the shape of angle 3k, that is angles 0, 3, 6 and 9.
        const std::vector<uint16_t>& shape = f.shapes[size_t(f.shape_of[size_t(3 * frame_for_shape[k])])];
        for (uint16_t o : shape) {
            const int abs = display::flipper_line_point(f.base_x, f.base_y, o);
            // flipper_line_point gives a linear picture index. Dividing by kW splits it into x and
            // y, which are then made relative to the frame, whose width is 4*b points.
            const int x = abs % tablec::kW - fr.x, y = abs / tablec::kW - fr.y;
            ASSERT_TRUE(x >= 0 && x < 4 * fr.b && y >= 0 && y < fr.h);
            const int col = fr.at(x, y);
            // 40h-42h is the body and 43h the rim, so every point of the line shape must land on
            // the flipper drawn in the frame.
            EXPECT_TRUE(col >= 0x40 && col <= 0x43) << "frame " << k << " at " << x << "," << y;
        }
    }
    // The picture shows the flipper at rest.
    const int rest = display::flipper_line_point(f.base_x, f.base_y, f.shapes[size_t(f.shape_of[9])][0]);
    EXPECT_GE(c.picture[size_t(rest)], 0x40);
    EXPECT_LE(c.picture[size_t(rest)], 0x43);
}

// A first-series table with palette-drawn flippers: D3h-E6h in the background colour (6Ah),
// the flipper colour 18h.
const char* kPaletteFlipperBase = R"(table heskett
ramp 00h-FEh 0 0 0 255 255 255
ramp D3h-E6h 10 20 30 10 20 30
colour 6Ah 10 20 30
rect decor 10h 0,0 320,400
lamps 0
paletteflippers flipper 18h background 6Ah
)";
const char* kPaletteFlippers =
    "flipper l pivot 100,370 base 93,370 length 39 radius 6,3 angles -26,26 box 92,349 52,43 body 40h-42h "
    "palette left\n"
    "flipper r pivot 215,370 base 222,370 length 39 radius 6,3 angles 206,154 box 172,349 52,43 body 40h-42h "
    "palette right\n";

TEST(TableCompiler, PaletteFlippersPaintEveryPositionInItsOwnColours) {
    const tablec::Source s = tablec::parse_source_text(std::string(kPaletteFlipperBase) + kPaletteFlippers, "t.tbl");
    const tablec::Compiled c = tablec::compile(s, shared_fonts());
    const std::vector<std::string> problems = tablec::validate(s, c);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(c.flippers.size(), 2u);
    // For each side and frame, the points whose picture colour that frame shows are exactly
    // the points where the frame sprite draws the flipper.
    for (int side = 0; side < 2; ++side) {
        // The left flipper's palette colours start at D3h and the right one's at DDh.
        // kFrameColours[k] lists the offsets from that start shown in frame k.
        const int first = side == 0 ? 0xD3 : 0xDD;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("side " + std::to_string(side) + " frame " + std::to_string(k));
            const tablec::Sprite& fr = c.flippers[size_t(side)].frames[size_t(k)];
            const tables::shared::FrameColours& shown = tables::shared::kFrameColours[size_t(k)];
            int body_points = 0;
            for (int y = 0; y < fr.h; ++y)
                for (int x = 0; x < 4 * fr.b; ++x) {
                    const int col = c.picture[size_t(fr.y + y) * tablec::kW + size_t(fr.x + x)];
                    bool in_frame = false;
                    for (uint8_t i = 0; i < shown.count; ++i) in_frame = in_frame || col == first + shown.offset[i];
                    const bool body = fr.at(x, y) >= 0x40 && fr.at(x, y) <= 0x42;
                    body_points += body;
                    ASSERT_EQ(in_frame, body) << "at " << fr.x + x << "," << fr.y + y << " colour " << col;
                }
            // The minimum of 100 body points keeps a frame with no body from passing the
            // equivalence check trivially.
            EXPECT_GT(body_points, 100);
        }
    }
    // The review picture shows the flippers at rest in the flipper colour.
    const std::vector<uint8_t> rgb = tablec::picture_rgb(c, false);
    size_t flipper_coloured = 0;
    for (size_t i = 0; i < c.picture.size(); ++i)
        flipper_coloured += rgb[3 * i] == c.palette[3 * 0x18] && c.picture[i] >= 0xD3 && c.picture[i] <= 0xE6;
    EXPECT_GT(flipper_coloured, 200u);

    struct Case {
        std::string extra;
        const char* base;
        const char* expected;
    } cases[] = {
        {"colour DAh 0 0 0\n", kPaletteFlipperBase, "palette entry DAh differs from the background entry 6Ah"},
        {"flipper l pivot 100,370 base 93,370 length 39 radius 6,3 angles -26,26 box 92,349 52,43 body 40h "
         "palette middle\n",
         kPaletteFlipperBase, "left or the right"},
        {kPaletteFlippers, "table grellin\nramp 00h-FEh 0 0 0 255 255 255\nlamps 0\n", "blanked from the map"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.extra);
        EXPECT_NE(first_problem(k.extra, k.base).find(k.expected), std::string::npos) << first_problem(k.extra, k.base);
    }
}

TEST(TableCompiler, PaletteLampRecords) {
    const std::string lamps = "palettelamps A0h\npalettelamp 51-52,54 1 1 0 blink\npalettelamp 53 2 1 3\n";
    const tablec::Source s = tablec::parse_source_text(std::string(kPaletteFlipperBase) + lamps, "t.tbl");
    const tablec::Compiled c = tablec::compile(s, shared_fonts());
    EXPECT_EQ(c.palette_lamp_colour, 0xA0);
    using R = std::array<uint8_t, 4>;
    // "51-52,54" sets lamps 51, 52 and 54, and lamp 53 gets its own line. The records run from
    // lamp 51, and blink puts 1 in the fourth byte, so lamp 53's record ends in 0.
    EXPECT_EQ(c.palette_lamps, (std::vector<R>{{1, 1, 0, 1}, {1, 1, 0, 1}, {2, 1, 3, 0}, {1, 1, 0, 1}}));
    // Lit in the review picture: the brightest colour of the pulse (49 >> shift).
    tablec::Compiled shown = c;
    shown.picture.assign(shown.picture.size(), 0xA2);
    // The expected value works out as (49 >> 2) * 255 / 63 = 12 * 255 / 63 = 48 in integer
    // arithmetic.
    EXPECT_EQ(tablec::picture_rgb(shown, true)[0], (49 >> 2) * 255 / 63);

    struct Case {
        const char* extra;
        const char* expected;
    } cases[] = {
        {"palettelamp 51 1 1 1\npalettelamp 53 1 1 1\npalettelamps A0h\n", "palette lamp 52 has no record"},
        {"palettelamp 51 1 1 1\n", "need 'palettelamps COLOUR'"},
        {"palettelamps A0h\npalettelamp 50 1 1 1\n", "lamps 51 and up"},
        {"palettelamps A0h\npalettelamp 51 1 1 1\npalettelamp 51 1 1 1\n", "given twice"},
        {"palettelamps A0h\npalettelamp 51 1 1 256\n", "bytes"},
        {"palettelamps FEh\npalettelamp 51-52 1 1 1\n", "run past FEh"},
        {"palettelamps D0h\npalettelamp 51 1 1 1\n", "not a decor colour"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.extra);
        EXPECT_NE(first_problem(k.extra, kPaletteFlipperBase).find(k.expected), std::string::npos)
            << first_problem(k.extra, kPaletteFlipperBase);
    }
}

// MURREL's count lamps run over BCh-BFh, the walls of its ramp level: nothing on the
// playfield level reacts to them, so they may be palette lamps; a playfield wall may not.
TEST(TableCompiler, PaletteLampsMayBeRampLevelWalls) {
    std::string murrel = kPaletteFlipperBase;
    // "heskett" has 7 characters, so the replace turns the base into the same table under the name
    // murrel.
    murrel.replace(murrel.find("heskett"), 7, "murrel");
    // Lamps 51-66 are 16 lamps. From B0h they take B0h-BFh, the ramp level walls. From E0h they
    // take E0h-EFh, which takes in the playfield wall E7h.
    EXPECT_EQ(first_problem("palettelamps B0h\npalettelamp 51-66 1 1 0 blink\n", murrel.c_str()), "");
    EXPECT_NE(first_problem("palettelamps E0h\npalettelamp 51-66 1 1 0 blink\n", murrel.c_str()).find("E7h is not a decor"),
              std::string::npos);
}

TEST(TableCompiler, FirstSeriesDigitsAndPausePicture) {
    std::string src = "table grellin\nramp 00h-FFh 0 0 0 255 255 255\nrect decor 10h 0,0 320,400\nlamps 0\n";
    for (int d = 0; d < 11; ++d) {
        // Bitmap d<n> is 12 points wide (b = 3 four-point units), 17 rows high and filled on row n
        // only, so each digit is told apart by its filled row.
        src += "bitmap d" + std::to_string(d) + " 12,17 .=00h #=20h\n";
        for (int r = 0; r < 17; ++r) src += (r == d ? "############\n" : "............\n");
    }
    src += "digits 0,2 d0 d1 d2 d3 d4 d5 d6 d7 d8 d9 d10\n";
    src += "bitmap p 4,2 a=05h b=06h\nabab\nbaba\npause 64,3 p\n";
    src += "sprites 116,83 d1 d0 d10\n";
    src += "ball 20h-27h\nball 30h-37h\n";
    const tablec::Source s = tablec::parse_source_text(src, "t.tbl");
    const tablec::Compiled c = tablec::compile(s, shared_fonts());
    EXPECT_EQ(c.series, 1);
    ASSERT_EQ(c.digits.size(), 11u);
    EXPECT_EQ(c.digits[3].b, 3);
    EXPECT_EQ(c.digits[3].h, 17);
    EXPECT_EQ(c.digits[3].at(5, 3), 0x20);
    EXPECT_EQ(c.digits[3].at(5, 4), 0x00);
    // The extra sprite table: the bitmaps in its order, at its place.
    ASSERT_EQ(c.extra.size(), 3u);
    EXPECT_EQ(c.extra[0].x, 116);
    EXPECT_EQ(c.extra[0].y, 83);
    EXPECT_EQ(c.extra[0].at(5, 1), 0x20);
    EXPECT_EQ(c.extra[1].at(5, 0), 0x20);
    // The extra table holds d1, d0 and d10 in that order. d10 is filled only on row 10, so row 1
    // is 00h.
    EXPECT_EQ(c.extra[2].at(5, 1), 0x00);
    EXPECT_NE(first_problem("bitmap q 4,1 .=00h\n....\nsprites 2,0 q\n").find("multiple of 4"), std::string::npos);
    ASSERT_TRUE(c.pause.has_value());
    EXPECT_EQ(c.pause_x, 64);
    // Rows "abab" and "baba" map a to 05h and b to 06h, which gives 5,6,5,6,6,5,6,5.
    EXPECT_EQ(c.pause->px, (std::vector<uint8_t>{5, 6, 5, 6, 6, 5, 6, 5}));
    // Several ball pictures, each in its own colours, transparent outside the ball.
    ASSERT_EQ(c.balls.size(), 2u);
    EXPECT_EQ(c.balls[0][0], 0);
    EXPECT_GE(c.balls[1][7 * 15 + 7], 0x30);
    // A bitmap row of the wrong width names its line.
    EXPECT_NE(first_problem("bitmap q 4,1 .=00h\n...\n").find("t.tbl:10: bitmap row of 3 points"), std::string::npos);
}

}  // namespace

namespace {

// Further palettes (DELVANE's KERNEL PANIC and TENSE DECK palettes): each starts as the table
// palette and takes the colours set after its `palette` statement, until `palette table`.
TEST(TableCompiler, FurtherPalettesStartFromTheTablePalette) {
    // Panic sets 10h and a ramp ending 21h at 4. Calm sets nothing. "palette table" goes back to
    // the table palette for 11h, and a second "palette Panic" then adds 12h to Panic.
    const std::string extra =
        "palette Panic\ncolour 10h 1 2 3\nramp 20h-21h 0 0 0 4 4 4\npalette Calm\npalette table\ncolour 11h 9 9 9\n"
        "palette Panic\ncolour 12h 5 5 5\n";
    const tablec::Source s = tablec::parse_source_text(std::string(kBase) + extra, "t.tbl");
    const tablec::Compiled c = tablec::compile(s, shared_fonts());
    ASSERT_EQ(c.palettes.size(), 2u);
    EXPECT_EQ(c.palettes[0].first, "Panic");
    EXPECT_EQ(c.palettes[1].first, "Calm");
    const std::vector<uint8_t>& panic = c.palettes[0].second;
    // 768 bytes is 256 entries of three components.
    ASSERT_EQ(panic.size(), 768u);
    EXPECT_EQ((std::vector<uint8_t>(panic.begin() + 0x10 * 3, panic.begin() + 0x10 * 3 + 3)), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(panic[0x21 * 3], 4);
    EXPECT_EQ(panic[0x12 * 3], 5);
    // Colour 11h was set for the table palette, and the further palettes take it too.
    EXPECT_EQ(c.palette[0x11 * 3], 9);
    EXPECT_EQ(panic[0x11 * 3], 9);
    EXPECT_EQ(c.palettes[1].second, c.palette);
    // Panic's colour for 10h must not leak into the table palette.
    EXPECT_NE(c.palette[0x10 * 3 + 2], 3);

    for (const char* bad : {"palette bad-name\n", "palette a b\n", "palette\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(first_problem(bad), "");
    }
    std::string many;
    for (int i = 0; i < 17; ++i) many += "palette P" + std::to_string(i) + "\n";
    // 17 named palettes is one more than the 16 allowed.
    EXPECT_NE(first_problem(many).find("at most 16"), std::string::npos);
}

}  // namespace
