// Score display (second series), status line (first series), the number formats, the
// end-of-game score cycle and the timed-mode countdown.
#include <gtest/gtest.h>

#include <string>

#include "display/dmd.h"
#include "display/score.h"
#include "fixture.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"

namespace {

using msgtest::Program;

TEST(Score, NumberFormats) {
    Program p(tables::plombar::definition());
    struct Case {
        uint32_t value;
        uint8_t player;
        std::string score, player_score;
    } cases[] = {
        {0, 1, "          0", "           P1 0"},
        {1234567, 3, "    1234567", "     P3 1234567"},
        {4294967295u, 4, " 4294967295", "  P4 4294967295"},
        {1000000000, 2, " 1000000000", "  P2 1000000000"},
    };
    for (const Case& c : cases) {
        display::format_score(p.g, c.value);
        EXPECT_EQ(display::score_text_number(p.g), c.score);
        display::format_player_score(p.g, c.value, c.player);
        EXPECT_EQ(display::score_text_player(p.g), c.player_score);
        EXPECT_EQ(display::number_text(c.value).view(), c.score);
    }
    // format_number leaves the leading positions as the caller filled them.
    display::NumberBuffer b;
    b.fill('*');
    display::format_number(305, b);
    EXPECT_EQ(std::string(b.data(), 11), "********305");
    EXPECT_EQ(b[12], 0);
}

// The dots the score display should hold, rendered from the texts it should show.
std::vector<std::pair<uint16_t, uint8_t>> expected_display(const engine::TableDef& def, const std::string& line,
                                                          const std::string& score,
                                                          const std::vector<std::string>& others) {
    Program e(def);
    e.g.dmd_dot_colour = 0x24;
    display::show_dmd_message(e.g, line, 546, 0, display::kSmall);
    e.g.dmd_dot_colour = 0xFF;
    display::dmd_append_large(e.g, score, 1095);
    e.g.dmd_dot_colour = 0x2A;
    uint16_t at = 6390;
    for (const std::string& o : others) {
        display::dmd_append_narrow(e.g, o, at);
        at = uint16_t(at + 110);
    }
    return e.dots();
}

TEST(Score, SecondSeriesLayouts) {
    const engine::TableDef& def = tables::plombar::definition();
    {
        Program p(def);  // one player, score 0: the digit at the right end
        display::show_score_display(p.g);
        EXPECT_EQ(p.dots(), expected_display(def, "BALL 1  PLAYER 1", "          0", {}));
        EXPECT_EQ(p.g.score_display_state, 1);
        EXPECT_EQ(p.g.dmd_dot_colour, 0xFF);
    }
    {
        Program p(def, true, '4');  // four players, player 2 up, ball 12 shown as 9
        p.g.current_player = 2;
        p.g.ball_number = 12;
        p.g.PlayerState.set_score(250);
        p.g.PlayerSaveAreas[0].set_score(1000);
        p.g.PlayerSaveAreas[2].set_score(30);
        p.g.PlayerSaveAreas[3].set_score(4000000);
        display::show_score_display(p.g);
        EXPECT_EQ(p.dots(), expected_display(def, "BALL 9  PLAYER 2", "        250",
                                             {"        P1 1000", "          P3 30", "     P4 4000000"}));
        EXPECT_EQ(p.g.message_text.substr(0, 16), "BALL 9  PLAYER 2");
    }
}

TEST(Score, ScoreChangesShowOnlyWhileTheScoreDisplayStands) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "AWARD", 640, display::kHoldScatter, display::kLarge);
    p.g.PlayerState.set_score(5000);
    display::refresh_score_display(p.g, 5000);
    EXPECT_EQ(p.g.message_text, "AWARD");
    p.frames(210);  // the message ends: the score display comes back with the new score
    EXPECT_EQ(p.g.message_text, "BALL 1  PLAYER 1\n       5000");
    p.g.PlayerState.set_score(6000);
    display::refresh_score_display(p.g, 6000);
    EXPECT_EQ(p.g.message_text, "BALL 1  PLAYER 1\n       6000");
}

TEST(Score, TheGameOverCycleShowsEachPlayerInTurn) {
    Program p(tables::plombar::definition(), true, '2');
    p.g.PlayerSaveAreas[0].set_score(111);
    p.g.PlayerSaveAreas[1].set_score(222);
    std::vector<std::string> shown;
    for (uint16_t f = 0; f < 400; ++f) {
        const std::string before = p.g.message_text;
        display::cycle_player_scores(p.g, f);
        if (p.g.message_text != before) shown.push_back(std::to_string(f) + " " + p.g.message_text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3 PLAYER 1\n        111", "200 PLAYER 2\n        222"}));
    EXPECT_EQ(p.g.DotList.colours[0] & 0xFF, 0x2B);  // PLOMBAR's cycle colour
    EXPECT_EQ(p.g.dmd_effect, display::kHoldScatter);
}

TEST(Score, TheCountdownShowsTheSecondsOncePerSecond) {
    static const char* const kTexts[] = {"MODE ZERO", "MODE ONE", "MODE TWO"};
    engine::TableDef def = tables::plombar::definition();
    def.timed_mode_texts = kTexts;
    def.timed_mode_text_count = 3;
    Program p(def);
    p.g.timed_mode = 1;
    p.g.mode_seconds = 150;
    for (int f = 0; f < 59; ++f) display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.message_text, "");
    display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.mode_seconds, 99);
    EXPECT_EQ(p.g.message_text, "MODE ONE\n99");
    EXPECT_EQ(p.g.dmd_effect, display::kHoldScatter);

    p.g.mode_seconds = 5;
    p.g.timed_mode = 2;  // mode 2 also shows the score
    p.g.mode_tick = 59;
    display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.message_text, "MODE TWO\n 4\n          0");

    p.g.mode_seconds = 1;
    p.g.mode_tick = 59;
    display::timed_mode_countdown(p.g);  // the mode ends without a message
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.g.mode_seconds, 0);
    EXPECT_EQ(p.g.message_text, "MODE TWO\n 4\n          0");
}

TEST(Score, GrellinLightsTheLampOfAModeThatRanOut) {
    Program p(tables::grellin::definition());
    p.g.timed_mode = 7;
    p.g.mode_seconds = 1;
    p.g.mode_tick = 59;
    display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.PlayerState.lamp_list()[26], 1);
    EXPECT_EQ(p.g.timed_mode, 0);
}

// First series: the status line in the strip.
struct StatusLine : ::testing::Test {
    // The bytes of status position n's digit sprite (3 per plane row, 17 rows).
    static std::vector<uint8_t> at_position(Program& p, unsigned n) {
        std::vector<uint8_t> out;
        const uint16_t x = uint16_t(76 + 12 * n);
        for (uint16_t r = 2; r < 19; ++r)
            for (int plane = 0; plane < 4; ++plane)
                for (uint16_t b = 0; b < 3; ++b) out.push_back(p.run.m.vga().plane_byte(plane, uint16_t(r * 80 + x / 4 + b)));
        return out;
    }
    // Which status positions show the same sprite as the digit drawn at position 20.
    static std::string positions_showing(Program& p, uint8_t digit) {
        display::draw_score_digit(p.g, digit, 20);
        const auto want = at_position(p, 20);
        std::string s;
        for (unsigned n = 10; n < 20; ++n) s += at_position(p, n) == want ? 'x' : '.';
        return s;
    }
};

TEST_F(StatusLine, FewerDigitsLeaveBlankSprites) {
    Program p(tables::grellin::definition());
    display::draw_number_sprites(p.g, 1234567890);
    display::draw_number_sprites(p.g, 88);
    EXPECT_EQ(positions_showing(p, 10), "xxxxxxxx..");
    EXPECT_EQ(positions_showing(p, 8), "........xx");
}

TEST_F(StatusLine, HeskettAndMurrelDrawPartOfTheScore) {
    {
        Program p(tables::heskett::definition());
        display::draw_number_sprites(p.g, 1888888888);
        EXPECT_EQ(positions_showing(p, 8), "....xxxxxx");  // the last six only
    }
    {
        Program p(tables::murrel::definition());
        display::draw_number_sprites(p.g, 1888888888);
        EXPECT_EQ(positions_showing(p, 8), ".xxxxxxxx.");  // characters 2-9 at 11-18
    }
}

TEST_F(StatusLine, BallAndPlayerAreDrawnAsCharactersInTheStrip) {
    Program p(tables::grellin::definition());
    p.g.ball_number = 12;
    display::clear_status_area(p.g);
    display::show_score_display(p.g);
    const plat::Vga& v = p.run.m.vga();
    // Every test glyph has its top-left bit set: the top-left point of each character cell
    // of the second text line takes the text's colour; column 45, the ball digit, shows
    // 9; column 44 is a blank and keeps the cleared colour.
    auto top_left = [&](unsigned column) { return v.plane_byte(0, uint16_t(10 * 80 + 2 * (column - 40))); };
    EXPECT_EQ(top_left(40), 0x5F);  // B
    EXPECT_EQ(top_left(45), 0x5F);  // the ball digit
    EXPECT_EQ(top_left(44), 0x00);  // blank: GRELLIN clears with colour 0
    EXPECT_EQ(top_left(48), 0x62);  // P
    EXPECT_EQ(top_left(55), 0x62);  // the player digit
}

}  // namespace
