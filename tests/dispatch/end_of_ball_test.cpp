// The end of the ball: "TRY AGAIN", tilt, the bonus tally and its payment, "SHOOT AGAIN",
// the next player, the next ball and the end of the game.
#include <gtest/gtest.h>

#include <map>

#include "display/score.h"
#include "engine/end_of_ball.h"
#include "engine/kickout.h"
#include "fixture.h"
#include "tables/delvane/delvane.h"
#include "tables/grellin/grellin.h"
#include "tables/plombar/plombar.h"
#include "tables/vorlan/vorlan.h"

namespace {

using dtest::Loaded;

// The messages the tally starts, by frame.
std::map<uint16_t, std::string> run_tally(engine::Game& g, uint16_t frames) {
    std::map<uint16_t, std::string> shown;
    g.bonus_tally_running = 1;
    for (uint16_t f = 0; f <= frames && g.bonus_tally_running; ++f) {
        g.bonus_tally_frame = f;
        g.message_text.clear();
        engine::bonus_tally(g);
        if (!g.message_text.empty()) shown[f] = g.message_text;
        if (!g.bonus_tally_running) shown[f] += "<end>";
    }
    return shown;
}

TEST(BonusTally, ItemsTotalAndEndFrames) {
    const engine::TableDef def = tables::plombar::definition();
    Loaded l(def);
    engine::Game& g = l.g();
    g.bonus_counts = {3, 0, 150, 0};
    const auto shown = run_tally(g, 1000);
    const std::map<uint16_t, std::string> expected = {
        {2, "BONUS"},
        {130, "SUPERBALL LANES  50K X 3"},
        {260, "SKATEBOARD RAMP 250K X99"},
        {380, "TOTAL BONUS X1\n   24900000"},
        {500, "<end>"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(g.bonus_total, 3u * 50000 + 99u * 250000);
    EXPECT_EQ(g.bonus_counts[2], 0);  // cleared at the end (99 was kept until then)
}

TEST(BonusTally, NoBonusStandsFromFrameZeroAndEndsAt120) {
    const engine::TableDef def = tables::plombar::definition();
    Loaded l(def);
    engine::Game& g = l.g();
    const auto shown = run_tally(g, 1000);
    EXPECT_EQ(shown.at(0), "NO BONUS");
    EXPECT_EQ(shown.at(119), "NO BONUS");
    EXPECT_EQ(shown.at(120), "NO BONUS<end>");
    EXPECT_EQ(shown.size(), 121u);
}

TEST(BonusTally, FactorShownAndPaid) {
    struct Case {
        const engine::TableDef& def;
        uint16_t multiplier;
        const char* total_line;
        uint16_t factor;
    };
    engine::TableDef plombar = tables::plombar::definition();
    engine::TableDef delvane = tables::delvane::definition();
    engine::TableDef vorlan = tables::vorlan::definition();
    delvane.bonus_multiplier_at = 100;
    vorlan.bonus_multiplier_at = 100;
    const Case cases[] = {
        {plombar, 1, "TOTAL BONUS X1", 1}, {plombar, 3, "TOTAL BONUS X4", 4},
        {plombar, 4, "TOTAL BONUS X6", 6}, {delvane, 4, "TOTAL BONUS X 8", 8},
        {delvane, 5, "TOTAL BONUS X16", 16}, {vorlan, 6, "TOTAL BONUS X8", 8},
        {vorlan, 7, "TOTAL BONUS X9", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.def.name << " m " << c.multiplier);
        Loaded l(c.def);
        engine::Game& g = l.g();
        engine::set_bonus_multiplier(g, c.multiplier);
        EXPECT_EQ(engine::bonus_factor(g), c.factor);
        g.bonus_counts[0] = 1;
        const auto shown = run_tally(g, 1000);
        EXPECT_EQ(shown.at(250).substr(0, shown.at(250).find('\n')), c.total_line);
    }
}

// A second-series ball that ends: its score changed unless `scored` is false.
struct SecondSeries : testing::Test {
    engine::TableDef def = tables::plombar::definition();
    std::unique_ptr<Loaded> l;
    engine::Game* g = nullptr;
    void load(char players, char balls) {
        l = std::make_unique<Loaded>(def, players, balls);
        g = &l->g();
    }
    void end_ball(bool scored = true) {
        if (scored) g->PlayerState.set_score(g->PlayerState.score() + 1000);
        g->message_text.clear();
        engine::end_of_ball(*g);
    }
};

TEST_F(SecondSeries, TryAgainKeepsPlayerAndBall) {
    load('2', '3');
    end_ball(false);
    EXPECT_EQ(g->message_text, "TRY AGAIN");
    EXPECT_EQ(g->current_player, 1);
    EXPECT_EQ(g->ball_number, 1);
    EXPECT_EQ(g->bonus_tally_running, 0);
    // In the ball-save time also a ball that scored.
    g->ball_save_timer = 100;
    end_ball();
    EXPECT_EQ(g->message_text, "TRY AGAIN");
    EXPECT_EQ(g->current_player, 1);
    // A table without the ball save tests only the score.
    def.ball_save = false;
    load('2', '3');
    g->ball_save_timer = 100;
    end_ball();
    EXPECT_EQ(g->current_player, 2);
}

TEST_F(SecondSeries, TiltLosesBonusAndExtraBall) {
    load('1', '3');
    g->bonus_counts = {5, 5, 5, 5};
    g->extra_ball = 1;
    g->PlayerState.lamp_list()[61] = 1;  // the extra ball's lamp
    g->tilted = 1;
    g->tilt_meter = 200;  // shaken on after TILT
    end_ball();
    EXPECT_EQ(g->tilted, 0);
    EXPECT_EQ(g->tilt_meter, 0);
    EXPECT_EQ(g->PlayerState.lamp_list()[61], 2);
    EXPECT_EQ(g->extra_ball, 0);
    EXPECT_EQ(g->bonus_total, 0u);
    EXPECT_EQ(g->bonus_counts[0], 0);
    EXPECT_EQ(g->ball_number, 2);
    EXPECT_EQ(g->bonus_tally_running, 1);
}

TEST_F(SecondSeries, ShootAgainKeepsPlayerAndBallAndPaysTheBonus) {
    load('2', '3');
    g->bonus_counts[3] = 2;  // 600,000
    engine::set_bonus_multiplier(*g, 3);  // paid four times
    g->extra_ball = 1;
    end_ball();
    // "SHOOT AGAIN" stays up: no score display is started over it.
    EXPECT_EQ(g->message_text, "SHOOT AGAIN");
    EXPECT_EQ(g->extra_ball, 0);
    EXPECT_EQ(g->bonus_tally_frame, 5);
    EXPECT_EQ(g->current_player, 1);
    EXPECT_EQ(g->ball_number, 1);
    EXPECT_EQ(g->PlayerState.score(), 1000u + 4 * 600000u);
    EXPECT_EQ(g->score_at_ball_start, g->PlayerState.score());
}

// "SHOOT AGAIN" is read, not flashed: the tally's frames leave it up while its own time runs
// (a "NO BONUS" would otherwise replace it in the next frame), the first item replaces it,
// and once it has ended an empty tally shows "NO BONUS" again.
TEST_F(SecondSeries, ShootAgainStaysUpThroughTheTallysFrames) {
    struct Case {
        uint16_t count;       // of the first bonus item
        uint16_t frame;       // a tally frame
        bool message_ended;   // "SHOOT AGAIN" has had its time
        const char* shown;    // the message after that frame
    };
    const Case cases[] = {
        {0, 6, false, "SHOOT AGAIN"},       {0, 119, false, "SHOOT AGAIN"},
        {0, 60, true, "NO BONUS"},          {1, 60, false, "SHOOT AGAIN"},
        {1, 130, false, "SUPERBALL LANES  50K X 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " frame " << c.frame);
        load('1', '3');
        g->bonus_counts[0] = c.count;
        g->extra_ball = 1;
        end_ball();
        ASSERT_EQ(g->message_text, "SHOOT AGAIN");
        ASSERT_NE(g->dmd_frame, 0);
        if (c.message_ended) display::show_score_display(*g);
        g->bonus_tally_frame = c.frame;
        engine::bonus_tally(*g);
        EXPECT_EQ(g->message_text.substr(0, g->message_text.find('\n')), c.shown);
    }
}

TEST_F(SecondSeries, NextPlayerSwapsTheStatesAndRedrawsEveryLamp) {
    load('2', '3');
    uint8_t* lamps = g->PlayerSaveAreas[1].lamp_list();
    lamps[1] = 5;
    lamps[2] = 6;
    lamps[3] = 3;
    g->PlayerSaveAreas[1].set_score(77);
    end_ball();
    EXPECT_EQ(g->current_player, 2);
    EXPECT_EQ(g->ball_number, 1);
    EXPECT_EQ(g->PlayerState.score(), 77u);
    EXPECT_EQ(g->PlayerSaveAreas[0].score(), 1000u);
    const uint8_t* now = g->PlayerState.lamp_list();
    EXPECT_EQ(now[1], 1);
    EXPECT_EQ(now[2], 2);
    EXPECT_EQ(now[3], 3);
    // The last player's turn moves the ball on and gives the turn to player 1.
    end_ball();
    EXPECT_EQ(g->current_player, 1);
    EXPECT_EQ(g->ball_number, 2);
    EXPECT_EQ(g->PlayerState.score(), 1000u);
    EXPECT_EQ(g->PlayerSaveAreas[1].score(), 1077u);
}

TEST_F(SecondSeries, TallyShowsTheFactorOfThePlayerWhoseBallEnded) {
    load('2', '3');
    g->bonus_counts[3] = 1;               // 300,000
    engine::set_bonus_multiplier(*g, 3);  // player 1: paid and shown four times
    end_ball();
    ASSERT_EQ(g->current_player, 2);      // player 2's multiplier (1) is in place now
    EXPECT_EQ(g->PlayerSaveAreas[0].score(), 1000u + 4 * 300000u);
    std::string total;
    while (g->bonus_tally_running) {
        ++g->bonus_tally_frame;
        g->message_text.clear();
        engine::bonus_tally(*g);
        if (g->message_text.rfind("TOTAL", 0) == 0) total = g->message_text;
    }
    EXPECT_EQ(total, "TOTAL BONUS X4\n     300000");
}

// A launch that cuts the tally short resets the multiplier and its lamps of the player whose
// tally it was, and leaves the launching player's as they were.
TEST_F(SecondSeries, CuttingTheTallyShortResetsThePlayerWhoseTallyItWas) {
    struct Case {
        const char* what;
        char players;
        int balls_ended_before;  // by players with multiplier 1
        uint8_t extra_ball;
        uint8_t tally_player;    // whose multiplier 3 is reset
    };
    const Case cases[] = {
        {"one player", '1', 0, 0, 1},
        {"player 1 ends, player 2 launches", '2', 0, 0, 1},
        {"player 2 ends, player 1 launches the next ball", '2', 1, 0, 2},
        {"player 1 shoots again", '2', 0, 1, 1},
    };
    const uint16_t at = def.bonus_multiplier_at;
    auto multiplier = [&](const engine::PlayerStateBlock& p) { return p.bytes[at] | p.bytes[at + 1] << 8; };
    auto lamps = [](const engine::PlayerStateBlock& p) {
        const uint8_t* l = p.lamp_list();
        return std::vector<int>{l[57], l[58], l[59], l[60]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.players, '3');
        for (int i = 0; i < c.balls_ended_before; ++i) end_ball();
        // Every player has multiplier 2 (lamp 57 lit); the one whose ball ends has 3.
        for (auto& p : g->PlayerSaveAreas) {
            p.bytes[at] = 2;
            p.lamp_list()[57] = 1;
        }
        engine::set_bonus_multiplier(*g, 3);
        g->PlayerState.lamp_list()[57] = g->PlayerState.lamp_list()[58] = 1;
        g->bonus_counts[0] = 4;
        g->extra_ball = c.extra_ball;
        end_ball();
        ASSERT_EQ(g->bonus_tally_running, 1);
        const uint8_t launching = g->current_player;
        const engine::PlayerStateBlock before = g->PlayerState;
        g->rules->bonus_cut_short(*g);
        EXPECT_EQ(g->bonus_counts[0], 0);
        const bool same = launching == c.tally_player;
        const engine::PlayerStateBlock& tallied = same ? g->PlayerState : g->PlayerSaveAreas[c.tally_player - 1];
        EXPECT_EQ(multiplier(tallied), 1);
        EXPECT_EQ(lamps(tallied), (std::vector<int>{3, 2, 2, 2}));
        if (!same) {
            EXPECT_EQ(multiplier(g->PlayerState), 2);
            EXPECT_EQ(g->PlayerState.bytes, before.bytes);
        }
        for (uint8_t p = 1; p <= c.players - '0'; ++p) {
            if (p == c.tally_player || p == launching) continue;
            EXPECT_EQ(multiplier(g->PlayerSaveAreas[p - 1]), 2) << "player " << int(p);
        }
    }
}

TEST_F(SecondSeries, GameOverAfterTheLastBallOfTheLastPlayer) {
    load('1', '3');
    end_ball();
    end_ball();
    EXPECT_EQ(g->game_over, 0);
    EXPECT_EQ(g->ball_number, 3);
    end_ball();
    EXPECT_EQ(g->game_over, 1);
    EXPECT_EQ(g->current_player, 1);
    EXPECT_EQ(g->PlayerSaveAreas[0].score(), 3000u);
}

TEST_F(SecondSeries, ZeroBallsPerGameGives256Balls) {
    load('1', '0');
    for (int ball = 1; ball < 256; ++ball) {
        end_ball();
        ASSERT_EQ(g->game_over, 0) << "ball " << ball;
    }
    end_ball();
    EXPECT_EQ(g->game_over, 1);
}

TEST_F(SecondSeries, TheNewBallFindsEveryHoleEmpty) {
    load('1', '3');
    engine::KickoutTimer timer;
    engine::register_kickout_timer(*g, timer);
    timer.value = 40;
    timer.slot = 0;
    end_ball();
    EXPECT_EQ(timer.value, 0);
}

// The last ball's end of ball runs the game's end through the exit path, which ends the
// program with exit code 0.
void end_of_ball_ends_the_game(engine::Game& g) {
    try {
        engine::end_of_ball(g);
        ADD_FAILURE() << "the game did not end";
    } catch (const plat::DosExit& e) {
        EXPECT_EQ(e.code, 0);
    } catch (const plat::HostAbort& e) {
        ADD_FAILURE() << e.reason;
    }
}

TEST(FirstSeries, TryAgainBonusAndGameEnd) {
    const engine::TableDef def = tables::grellin::definition();
    Loaded l(def, '1', '1');
    engine::Game& g = l.g();
    g.message_text.clear();
    engine::end_of_ball(g);
    EXPECT_EQ(g.message_text, "TRY AGAIN");
    EXPECT_EQ(g.ball_waiting, 1);
    EXPECT_EQ(g.between_balls_timer, 150);
    EXPECT_EQ(g.ball_number, 1);
    // The last ball: the bonus screen, then "PRESS ENTER" and the exit, whose fade-out shows
    // the game-over screens until keys are pressed.
    l.run.host.each_frame = [&g](plat::Machine&, uint64_t frame) {
        if (frame % 100 == 0) g.last_scan_code = 0x39;
        if (frame % 100 == 1) g.last_scan_code = 0xB9;
    };
    g.PlayerState.set_score(500);
    g.bonus_counts[1] = 2;
    end_of_ball_ends_the_game(g);
    EXPECT_EQ(g.game_over, 1);
    EXPECT_EQ(g.fade_limit, 0xFF);
    EXPECT_EQ(g.PlayerSaveAreas[0].score(), 500u + 200000u);
}

TEST(FirstSeries, TiltEndsWithItsMeter) {
    const engine::TableDef def = tables::grellin::definition();
    Loaded l(def, '1', '3');
    engine::Game& g = l.g();
    l.run.host.each_frame = [&g](plat::Machine&, uint64_t frame) {  // the scores' key wait
        if (frame % 100 == 0) g.last_scan_code = 0x39;
        if (frame % 100 == 1) g.last_scan_code = 0xB9;
    };
    g.tilted = 1;
    g.tilt_meter = 100;
    g.extra_ball = 1;
    engine::end_of_ball(g);
    EXPECT_EQ(g.tilted, 0);
    EXPECT_EQ(g.tilt_meter, 0);
    EXPECT_EQ(g.extra_ball, 0);
    EXPECT_EQ(g.ball_number, 2);
}

// The host asks the program to leave while the first series' game-over screens wait for a
// key that never comes: the screens end and the exit path writes the results.
TEST(FirstSeries, HostQuitEndsTheGameOverScreens) {
    const engine::TableDef def = tables::grellin::definition();
    Loaded l(def, '1', '1');
    engine::Game& g = l.g();
    l.run.host.frame_limit = 3000;
    l.run.host.each_frame = [](plat::Machine& m, uint64_t frame) {
        if (frame == 400) m.request_quit();  // after "PRESS ENTER", during "GAME OVER"
    };
    g.PlayerState.set_score(500);
    end_of_ball_ends_the_game(g);
    EXPECT_EQ(g.game_over, 1);
    EXPECT_EQ(l.run.m.rd8(rztest::kBankAt), 'S');
    EXPECT_EQ(l.run.m.rd32(rztest::kBankAt + 2), 500u);
}

}  // namespace

namespace {

TEST(SecondSeriesForms, DelvaneShowsShootAgainFromItsTallyAndNoBonusOnce) {
    const engine::TableDef def = tables::delvane::definition();
    Loaded l(def, '1', '3');
    engine::Game& g = l.g();
    g.PlayerState.set_score(10);
    g.extra_ball = 1;
    engine::end_of_ball(g);
    EXPECT_EQ(g.extra_ball, 1);  // cleared at the next launch
    EXPECT_EQ(g.bonus_tally_frame, 6);
    EXPECT_EQ(g.ball_number, 1);
    const auto shown = run_tally(g, 1000);
    EXPECT_EQ(shown.at(4), "NO BONUS");
    EXPECT_EQ(shown.count(5), 0u);
    EXPECT_EQ(shown.at(120), "<end>");
}

TEST(FirstSeries, ScoresAndBonusScreenAlternateBetweenBalls) {
    const engine::TableDef def = tables::grellin::definition();
    Loaded l(def, '2', '3');
    engine::Game& g = l.g();
    g.PlayerState.set_score(1234);
    engine::end_of_ball(g);
    ASSERT_EQ(g.current_player, 2);
    ASSERT_EQ(g.between_balls_timer, 150);
    std::map<int, std::string> shown;
    for (int f = 1; f <= 450; ++f) {
        g.message_text.clear();
        engine::between_balls_display(g);
        if (!g.message_text.empty()) shown[f] = g.message_text;
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.at(150), "SCORES\nPLAYER 1\n       1234\nPLAYER 2\n          0\nGO PLAYER 2");
    EXPECT_EQ(shown.at(450), "NO BONUS");  // replaces "BONUS" when nothing was earned
    EXPECT_EQ(g.between_balls_timer, 0);
}

}  // namespace

namespace {

// A table with its own end of ball ends the game at once: no "PRESS ENTER", but the
// game-over marker and the fade, so the exit's fade-out shows "GAME OVER" and the scores.
TEST(FirstSeries, GameOverExitWithoutPressEnter) {
    const engine::TableDef def = tables::grellin::definition();
    Loaded l(def, '1', '1');
    engine::Game& g = l.g();
    bool press_enter = false, game_over_shown = false;
    l.run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        press_enter = press_enter || g.message_text.find("PRESS ENTER") != std::string::npos;
        game_over_shown = game_over_shown || g.message_text.find("GAME OVER") != std::string::npos;
        if (frame % 100 == 0) g.last_scan_code = 0x39;
        if (frame % 100 == 1) g.last_scan_code = 0xB9;
    };
    g.PlayerState.set_score(700);
    try {
        engine::game_over_exit(g);
    } catch (const plat::DosExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_FALSE(press_enter);
    EXPECT_TRUE(game_over_shown);
    EXPECT_EQ(g.game_over, 1);
    EXPECT_EQ(g.fade_limit, 0xFF);
    EXPECT_EQ(l.run.m.rd32(rztest::kBankAt + 2), 700u);
}

}  // namespace
