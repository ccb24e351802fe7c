// Dot text: rendering into the DotList, centring and refusal, appends, the per-table
// message colour, and the timed-mode countdown rule.
#include <gtest/gtest.h>

#include <string>

#include "display/dmd.h"
#include "fixture.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/plombar/plombar.h"
#include "tables/quorvel/quorvel.h"

namespace {

using display::DotListBlock;
using msgtest::Program;

// In the test glyphs every glyph's first dot is its column 0, row 0 (glyph row 0 has bit 7).
uint16_t first_dot(const Program& p) { return p.g.DotList.offsets[0]; }

// Each case first shows "OLD" with effect 3 and sets dmd_frame to 77, so a refused text can be
// told apart from one that was shown. The expected first dots fit start + (320 − characters ×
// width) / 2 + 1, using the widths 8, 16 and 11 in test_fonts. For example, 30 small glyphs give
// (320 − 240) / 2 + 1 = 41. One more glyph in the same font passes 320 and is refused.
TEST(DotText, CentredTextsThatFitAndThoseRefused) {
    struct Case {
        size_t characters;
        uint8_t font;
        uint16_t start;
        bool shown;
        uint16_t first;  // the first dot when shown
    } cases[] = {
        {30, display::kSmall, 0, true, 41},   {31, display::kSmall, 0, false, 0},
        {20, display::kLarge, 0, true, 1},    {21, display::kLarge, 0, false, 0},
        {29, display::kMedium, 0, true, 1},   {30, display::kMedium, 0, false, 0},
        {25, display::kLargeAt, 5, true, 5},  // uncentred: any length, from the start given
    };
    for (const Case& c : cases) {
        Program p(tables::plombar::definition());
        // This earlier message is the state that a refused text must leave untouched: its dots,
        // its text, its effect 3 and the frame set next.
        display::show_dmd_message(p.g, "OLD", 2000, 3, display::kLarge);
        p.g.dmd_frame = 77;
        const auto before = p.dots();
        // Both values are set to something other than their reset values, so the checks show that
        // every call resets them, shown or refused.
        p.g.score_display_state = 5;
        p.g.glint_position = 100;
        display::show_dmd_message(p.g, std::string(c.characters, 'M'), c.start, 1, c.font);
        EXPECT_EQ(p.g.glint_position, -8) << c.characters;  // for every call
        EXPECT_EQ(p.g.score_display_state, 0) << c.characters;
        if (c.shown) {
            EXPECT_EQ(first_dot(p), c.first) << c.characters;
            // A shown message restarts the frame count at 1 and takes the effect it was given.
            EXPECT_EQ(p.g.dmd_frame, 1);
            EXPECT_EQ(p.g.dmd_effect, 1);
        } else {
            EXPECT_EQ(p.dots(), before) << c.characters;
            EXPECT_EQ(p.g.dmd_frame, 77);
            EXPECT_EQ(p.g.dmd_effect, 3);
            EXPECT_EQ(p.g.message_text, "OLD");
        }
    }
}

// Four large glyphs are 64 wide, so the centred start is 320 + (320 − 64) / 2 + 1 = 449.
TEST(DotText, DemoInTheLargeFontStartsAt449) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "DEMO", 320, 0, display::kLarge);
    EXPECT_EQ(first_dot(p), 449);  // row 1, column 129
}

// kLargeAt draws from the given start without centring. Within a glyph, the dots are listed column
// by column: bit 0x80 >> col is column col, a column step adds 2 and a row step adds 640. The
// blank adds no dots but still moves B on to 1000 + 2 × 16 = 1032.
TEST(DotText, DotsGoColumnByColumnTwoPointsApartAndBlanksOnlyAdvance) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "A B", 1000, 0, display::kLargeAt);
    const uint8_t* a = p.g.fonts->large.glyph('A');
    const uint8_t* b = p.g.fonts->large.glyph('B');
    std::vector<uint16_t> expected;
    // Builds the expected list in the same column-major order, so the check also covers the order
    // of the dots.
    for (const auto& [glyph, start] : {std::pair{a, 1000}, std::pair{b, 1032}})
        for (int col = 0; col < 7; ++col)
            for (int row = 0; row < 7; ++row)
                if (glyph[row] & (0x80 >> col)) expected.push_back(uint16_t(start + 2 * col + 640 * row));
    std::vector<uint16_t> got;
    for (const auto& d : p.dots()) got.push_back(d.first);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(p.g.dot_list_end, expected.size());
}

// The first check shows that the second series renders lower case as the matching capitals. The
// Grellin case renders nothing at all.
TEST(DotText, TheSecondSeriesFoldsLowerCaseTheFirstDoesNot) {
    Program second(tables::plombar::definition());
    display::show_dmd_message(second.g, "BONUS", 640, 0, display::kMedium);
    const auto upper = second.dots();
    display::show_dmd_message(second.g, "Bonus", 640, 0, display::kMedium);
    EXPECT_EQ(second.dots(), upper);
    Program first(tables::grellin::definition());
    display::show_dmd_message(first.g, "bonus", 640, 0, display::kMedium);
    EXPECT_TRUE(first.dots().empty());  // past the end of the font: blanks
}

// An append before any message has been rendered adds no dots. After a message, each dot keeps the
// dmd_dot_colour in force when it was written. The appended text starts at its own given offset,
// not after the title, and is joined to message_text after a newline.
TEST(DotText, AppendsFollowTheMessageInTheirOwnColour) {
    Program p(tables::plombar::definition());
    display::dmd_append_medium(p.g, "123", 5000);  // nothing rendered yet: nothing added
    EXPECT_TRUE(p.dots().empty());

    p.g.dmd_dot_colour = 0x40;
    display::show_dmd_message(p.g, "TITLE", 640, 1, display::kMedium);
    const size_t title = p.dots().size();
    p.g.dmd_dot_colour = 0xFF;
    display::dmd_append_large(p.g, "42", 5000);
    const auto dots = p.dots();
    ASSERT_GT(dots.size(), title);
    for (size_t i = 0; i < dots.size(); ++i) EXPECT_EQ(dots[i].second, i < title ? 0x40 : 0xFF) << i;
    EXPECT_EQ(dots[title].first, 5000);
    EXPECT_EQ(p.g.message_text, "TITLE\n42");
}

// The second message renders no dots. The append must still start at the head of the list and not
// after dots left over from the earlier, longer text.
TEST(DotText, AnAppendFollowsAMessageWithoutDots) {
    for (const std::string title : {"   ", ""}) {
        Program p(tables::plombar::definition());
        display::show_dmd_message(p.g, "AN EARLIER TEXT", 640, 0, display::kLarge);
        display::show_dmd_message(p.g, title, 640, 0, display::kLarge);
        display::dmd_append_large(p.g, "42", 700);
        const auto dots = p.dots();
        ASSERT_FALSE(dots.empty()) << '"' << title << '"';
        EXPECT_EQ(dots.front().first, 700);
        EXPECT_EQ(p.g.dot_list_end, dots.size());
    }
}

// 200 wide glyphs overfill the list. Rendering stops at kSlots − 3 and leaves the last three slots
// at zero. Any later append then adds nothing.
TEST(DotText, NothingIsWrittenPastTheList) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, std::string(200, 'W'), 0, 0, display::kLargeAt);
    const DotListBlock& l = p.g.DotList;
    EXPECT_EQ(p.g.dot_list_end, DotListBlock::kSlots - 3);
    for (size_t i = DotListBlock::kSlots - 3; i < DotListBlock::kSlots; ++i) EXPECT_EQ(l.offsets[i], 0);
    display::dmd_append_large(p.g, "MORE", 0);
    EXPECT_EQ(p.g.dot_list_end, DotListBlock::kSlots - 3);
    // A harness may set the end anywhere: appends stay inside the list.
    p.g.dot_list_end = 60000;
    display::dmd_append_narrow(p.g, "123", 0);
    EXPECT_EQ(l.offsets.back(), 0);
}

// Every message writes the table's colour into DAC entry 255. Each component is within 0 to 0x3F.
TEST(DotText, EachMessageSetsTheTablesMessageColour) {
    struct Case {
        const engine::TableDef& (*def)();
        uint8_t r, g, b;
    } cases[] = {
        {tables::plombar::definition, 0x3F, 0, 0},
        {tables::grellin::definition, 0x3E, 0x3E, 0},
        {tables::quorvel::definition, 0x14, 0x3F, 0x14},
        {tables::heskett::definition, 0x3F, 0x3F, 0x3F},
    };
    for (const Case& c : cases) {
        Program p(c.def());
        display::show_dmd_message(p.g, "X", 640, 0, display::kLarge);
        const plat::Vga& v = p.run.m.vga();
        EXPECT_EQ(v.dac_component(255, 0), c.r) << p.g.table.name;
        EXPECT_EQ(v.dac_component(255, 1), c.g) << p.g.table.name;
        EXPECT_EQ(v.dac_component(255, 2), c.b) << p.g.table.name;
    }
}

// Only Grellin sets mode_tick to −50 when a plain message comes during a timed mode. The
// countdown's own message leaves it alone, and so does any message once timed_mode is 0.
TEST(DotText, AMessageDuringATimedModePushesTheNextSecondBackInGrellinOnly) {
    for (auto* def : {tables::grellin::definition, tables::quorvel::definition}) {
        Program p(def());
        p.g.timed_mode = 4;
        p.g.mode_tick = 30;
        display::show_countdown_message(p.g, "MODE", 320, 1, display::kMedium);
        EXPECT_EQ(p.g.mode_tick, 30);
        display::show_dmd_message(p.g, "AWARD", 4800, 1, display::kMedium);
        EXPECT_EQ(p.g.mode_tick, def == tables::grellin::definition ? -50 : 30) << p.g.table.name;
        p.g.timed_mode = 0;
        p.g.mode_tick = 30;
        display::show_dmd_message(p.g, "AWARD", 4800, 1, display::kMedium);
        EXPECT_EQ(p.g.mode_tick, 30);
    }
}

// Players 'D' starts Heskett in demo mode. The requested text, effect and start are all replaced:
// the text becomes the demo text, the effect becomes 0 and the start becomes 57600.
TEST(DotText, HeskettShowsDemoInPlaceOfEveryMessageInADemo) {
    Program p(tables::heskett::definition(), true, 'D');
    ASSERT_EQ(p.g.demo_mode, 1);
    display::show_dmd_message(p.g, "TILT", 0xC800, 2, display::kLarge);
    EXPECT_EQ(p.g.message_text, "\x02" "DEMO");
    EXPECT_EQ(p.g.dmd_effect, 0);
    EXPECT_EQ(p.g.message_start, 57600);
}

}  // namespace
