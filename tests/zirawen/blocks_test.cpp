// The blocks ZIRAWEN runs inside the engine: the sideways push, the shooter-lane gate, the
// volcano window, the drain and the preserved ball, the end of ball with its MULTI-PLAY
// item, the cut-short tally, the playfield animation and the palette-drawn flippers.
#include <gtest/gtest.h>

#include <map>

#include "display/score.h"
#include "display/video.h"
#include "engine/end_of_ball.h"
#include "support.h"
#include "tables/shared/palette_flippers.h"

namespace {

using namespace tables::zirawen;
using engine::set_lamp;
using ztest::Zirawen;

// Copies the display's number text into a std::string, so expected messages can be built by
// concatenation and compared with what the rules showed.
std::string num(uint32_t v) { return std::string(display::number_text(v).view()); }

// Writes a ball straight into the BallSlot arrays. The slot is marked active and its position and
// speed are set, each narrowed to int16_t. The level and the other per-slot fields keep whatever
// they held.
void place(Zirawen& p, int slot, int x, int y, int vx = 0, int vy = 0) {
    engine::BallSlotBlock& b = p.g.BallSlot;
    b.active[slot] = 1;
    b.x[slot] = int16_t(x);
    b.y[slot] = int16_t(y);
    b.vx[slot] = int16_t(vx);
    b.vy[slot] = int16_t(vy);
}

TEST(ZirawenBlocks, SidewaysPushForASlowFirstBallInTheUpperHalf) {
    struct Case {
        int x, y, vy;
        int vx_after;
    };
    // The cases pin the edges. x 144 is pushed right (+2) and x 145 left (-2). A vertical speed of
    // ±4 still counts as slow and ±5 does not. Row 199 is in the upper half and row 200 is not.
    const Case cases[] = {
        {100, 150, 0, 2}, {144, 199, 4, 2}, {145, 150, -4, -2}, {200, 150, 5, 0},
        {100, 150, -5, 0}, {100, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " vy " << c.vy);
        // A fresh bench for each case, so no push from an earlier case is left in the slot's
        // horizontal speed.
        Zirawen p;
        place(p, 0, c.x, c.y, 0, c.vy);
        // One frame runs the per-frame blocks. Because place left vx at 0, vx_after is the push
        // alone.
        p.frames(1);
        EXPECT_EQ(p.g.BallSlot.vx[0], c.vx_after);
    }
    Zirawen p;  // an inactive slot 0 is not pushed
    place(p, 0, 100, 150);
    p.g.BallSlot.active[0] = 0;
    p.frames(1);
    EXPECT_EQ(p.g.BallSlot.vx[0], 0);
}

TEST(ZirawenBlocks, ShooterGateOpensInTheLaneAndClosesOnceTheBallIsOut) {
    Zirawen p;
    // Closing the gate and running plunger_gate_update writes 0xFA into every gate cell of the
    // map. An open gate leaves 0xC0 there, as the checks below show.
    p.r.plunger_gate_closed = 1;
    plunger_gate_update(p.g);
    for (const MapPoint& c : PlungerGateCells) EXPECT_EQ(p.map_at(c.x, c.y), 0xFA);
    // The ball resting in the shooter lane at (284, 336) opens the gate within a single frame.
    place(p, 0, 284, 336);
    p.frames(1);
    EXPECT_EQ(p.r.plunger_gate_closed, 0);
    for (const MapPoint& c : PlungerGateCells) EXPECT_EQ(p.map_at(c.x, c.y), 0xC0);
    struct Case {
        int x, y;
        bool closes;
    };
    // At x 200, row 21 is still too high to close the gate and row 22 closes it. x 221 does not
    // close it even at row 30, while x 220 does at row 22. At x 179 the gate closes even at row 5.
    const Case cases[] = {{250, 5, false}, {221, 30, false}, {200, 21, false}, {200, 22, true},
                          {180, 40, true}, {179, 5, true},   {220, 22, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Each case starts with the gate open, so a closed gate can only come from this one frame.
        p.r.plunger_gate_closed = 0;
        place(p, 0, c.x, c.y);
        p.frames(1);
        EXPECT_EQ(p.r.plunger_gate_closed, c.closes ? 1 : 0);
        EXPECT_EQ(p.map_at(190, 3), c.closes ? 0xFA : 0xC0);
    }
}

TEST(ZirawenBlocks, VolcanoWindowRunsOutAndForgetsTheHalf) {
    Zirawen p;
    p.r.volcano_halves = 1;
    p.r.volcano_window = 3;
    // Two frames take the window from 3 to 1 with the half kept. The third frame brings it to 0,
    // and the recorded half is dropped with it.
    p.frames(2);
    EXPECT_EQ(p.r.volcano_halves, 1);
    p.frames(1);
    EXPECT_EQ(p.r.volcano_window, 0);
    EXPECT_EQ(p.r.volcano_halves, 0);
}

TEST(ZirawenBlocks, ABallAtRestInTheShooterLaneIsAlwaysLaunchable) {
    Zirawen p;
    // Slot 0 is empty and the ball resting in the lane is in slot 2. After one frame it has been
    // moved to slot 0 at the same spot and slot 2 is freed.
    p.g.BallSlot.active[0] = 0;
    place(p, 2, 284, 336);
    p.frames(1);
    EXPECT_EQ(p.g.BallSlot.active[0], 1);
    EXPECT_EQ(p.g.BallSlot.active[2], 0);
    EXPECT_EQ(p.g.BallSlot.x[0], 284);
    EXPECT_EQ(p.g.BallSlot.y[0], 336);
}

TEST(ZirawenDrain, TheRulesLeaveTheBallCountToTheEngine) {
    Zirawen p;
    p.g.extra_balls_in_play = 1;  // the engine lowered it from 2 for this drain
    // Slot 1 stays active, so another ball is still in play when slot 0 drains.
    place(p, 1, 100, 200);
    p.g.BallSlot.active[0] = 0;
    // drain_rules must not touch the count: it stays at the 1 the engine left.
    p.r.drain_rules(p.g, 0, false);
    EXPECT_EQ(p.g.extra_balls_in_play, 1);
}

TEST(ZirawenDrain, TheSixthEventPreservesTheNextLastBallOnce) {
    Zirawen p;
    // With six special events made and STAMPEDE running, the drain of the last ball ends STAMPEDE
    // and puts a new ball in slot 0 at (140, 371), moving up and slightly left.
    p.f.special_event_count = 6;
    p.r.stampede_running = 1;
    p.g.BallSlot.active[0] = 0;
    p.r.drain_rules(p.g, 0, false);
    EXPECT_EQ(p.r.stampede_running, 0);
    EXPECT_EQ(p.f.ball_preserved_done, 1);
    EXPECT_EQ(p.shown().text, "BALL PRESERVED");
    EXPECT_EQ(p.shown().colour, 0x02);
    EXPECT_EQ(p.g.BallSlot.active[0], 1);
    EXPECT_EQ(p.g.BallSlot.x[0], 140);
    EXPECT_EQ(p.g.BallSlot.y[0], 371);
    EXPECT_EQ(p.g.BallSlot.vx[0], -20);
    EXPECT_EQ(p.g.BallSlot.vy[0], -600);
    // ball_preserved_done now blocks a second preservation, so the next drain leaves slot 0 empty.
    p.g.BallSlot.active[0] = 0;
    p.r.drain_rules(p.g, 0, false);
    EXPECT_EQ(p.g.BallSlot.active[0], 0);
}

// Runs the tally to its end; returns the texts shown, by frame.
std::map<uint16_t, std::string> run_tally(Zirawen& p) {
    std::map<uint16_t, std::string> shown;
    // The frame counter is stepped here rather than by the engine, and message_text is cleared
    // before each call, so any recorded text is one the tally wrote on that frame. The 2000 steps
    // bound a tally that never stops; the caller's check of bonus_tally_running then fails.
    for (int n = 0; n < 2000 && p.g.bonus_tally_running; ++n) {
        ++p.g.bonus_tally_frame;
        p.g.message_text.clear();
        engine::bonus_tally(p.g);
        if (!p.g.message_text.empty()) shown[p.g.bonus_tally_frame] = p.g.message_text.substr(0, 40);
    }
    return shown;
}

TEST(ZirawenEndOfBall, MultiPlayIsPaidOnceInsideTheTotalAndTheTallyEnds) {
    struct Case {
        std::array<uint16_t, 4> counts;
        uint16_t multiplier;
        uint16_t multi_play_frame, total_frame;
    };
    // With two non-zero counts the MULTI-PLAY line comes 260 frames later than with none (390
    // against 130). In both cases the total follows it by 120 frames.
    const Case cases[] = {{{2, 0, 1, 0}, 3, 390, 510}, {{0, 0, 0, 0}, 1, 130, 250}};
    for (const Case& c : cases) {
        Zirawen p;
        p.g.PlayerState.set_score(1000);
        p.g.bonus_counts = {c.counts[0], c.counts[1], c.counts[2], c.counts[3], 0, 0, 0, 0};
        p.f.bonus_multiplier = c.multiplier;
        p.f.multi_play_bonus_due = 1;
        p.f.multi_play_value = 3000000;
        p.g.extra_balls_in_play = 2;
        set_lamp(p.g, 36, kBlinking);
        // Only counts 0 and 2 are non-zero in the cases, so only their weights enter. First case:
        // 2 × 50,000 + 250,000 = 350,000. With MULTI-PLAY and multiplier 3 the score becomes 1,000
        // + 3 × 3,350,000 = 10,051,000.
        const uint32_t items = c.counts[0] * 50000u + c.counts[2] * 250000u;
        // end_of_ball adds the whole bonus to the score at once and the tally only shows it
        // afterwards, which is why the score is checked before run_tally.
        engine::end_of_ball(p.g);
        EXPECT_EQ(p.score(), 1000u + c.multiplier * (items + 3000000u));
        EXPECT_EQ(p.g.extra_balls_in_play, 0);
        EXPECT_EQ(p.lamp(36), kUnlit);
        EXPECT_EQ(p.f.multi_play_bonus_due, 0);
        const auto shown = run_tally(p);
        EXPECT_EQ(p.g.bonus_tally_running, 0);
        EXPECT_EQ(shown.at(c.multi_play_frame), "MULTI-PLAY\n" + num(3000000));
        EXPECT_EQ(shown.at(c.total_frame), "TOTAL BONUS X" + std::to_string(c.multiplier) + "\n" + num(items + 3000000u));
        EXPECT_EQ(p.f.multi_play_bonus_due, 0);
        EXPECT_EQ(p.f.multi_play_value, 3000000u);  // the value stays raised for the player
    }
}

TEST(ZirawenEndOfBall, ATiltLosesMultiPlayAndTheExtraBallLamp) {
    Zirawen p;
    p.g.PlayerState.set_score(1000);
    // A tilt pays no bonus: the score stays 1,000 even though bonus count 0 is 3. The pending
    // MULTI-PLAY and the extra ball lamp 75 are dropped.
    p.g.tilted = 1;
    p.f.multi_play_bonus_due = 1;
    p.g.bonus_counts[0] = 3;
    p.g.extra_ball = 1;
    set_lamp(p.g, 75, kLit);
    engine::end_of_ball(p.g);
    EXPECT_EQ(p.score(), 1000u);
    EXPECT_EQ(p.f.multi_play_bonus_due, 0);
    EXPECT_EQ(p.lamp(75), kUnlit);
    const auto shown = run_tally(p);
    for (const auto& [frame, text] : shown) EXPECT_EQ(text.find("MULTI-PLAY"), std::string::npos) << frame;
    EXPECT_EQ(p.g.bonus_tally_running, 0);
}

TEST(ZirawenEndOfBall, ClosingStepsOnEveryPathAndTheDinosaurLampsFollowTheBits) {
    for (bool try_again : {true, false}) {
        SCOPED_TRACE(try_again);
        Zirawen p('2');
        // A player whose ball ends with no score plays again, so player 1 stays current. With 500
        // points the turn passes to player 2.
        if (!try_again) p.g.PlayerState.set_score(500);
        p.f.pterodactyl_level = 3;
        p.r.plunger_gate_closed = 1;
        // dinosaur_bits lives in the table's rules and not in a player's fields. After the change
        // of player the lamps still show the same two bits: 34 and 30 blink and the other dinosaur
        // lamps stay dark.
        p.r.dinosaur_bits = kStegosaurusBit | kVolcanoBit;
        engine::end_of_ball(p.g);
        EXPECT_EQ(p.r.plunger_gate_closed, 0);
        // Map cell (200, 5) reads 0xC0: the gate cells were opened along with the flag.
        EXPECT_EQ(p.map_at(200, 5), 0xC0);
        EXPECT_EQ(p.f.pterodactyl_level, 0);
        EXPECT_EQ(p.g.current_player, try_again ? 1 : 2);
        // The next player's lamps show the shared bits.
        EXPECT_EQ(p.lamp(34), kBlinking);
        EXPECT_EQ(p.lamp(30), kBlinking);
        for (int n : {31, 32, 33, 35}) EXPECT_EQ(p.lamp(n), kUnlit);
    }
}

// Player 2 launches while player 1's tally runs: player 1, whose tally it was, loses the
// multiplier; player 2 keeps theirs.
TEST(ZirawenEndOfBall, ALaunchCuttingTheTallyShortResetsTheMultiplierOfThePlayerWhoseTallyItWas) {
    Zirawen p;
    p.g.player_count = 2;
    p.g.current_player = 2;
    p.g.bonus_tally_player = 1;
    p.g.bonus_tally_running = 1;
    // PlayerFields over PlayerSaveAreas[0] gives player 1's saved fields, the player whose tally
    // it is. p.f holds the current player 2's fields.
    PlayerFields(p.g.PlayerSaveAreas[0]).bonus_multiplier = 6;
    p.f.bonus_multiplier = 4;
    p.g.bonus_counts[1] = 4;
    p.r.bonus_cut_short(p.g);
    EXPECT_EQ(PlayerFields(p.g.PlayerSaveAreas[0]).bonus_multiplier, 1);
    EXPECT_EQ(p.f.bonus_multiplier, 4);
    // Count 1 is cleared too, so nothing from the cut tally is carried into player 2's ball.
    EXPECT_EQ(p.g.bonus_counts[1], 0);
}

TEST(ZirawenAnimation, EveryEightHundredFramesThirteenStepsInTwentySixFrames) {
    Zirawen p;
    for (size_t i = 0; i < p.r.animation_frames.size(); ++i) p.r.animation_frames[i].x = uint16_t(i);  // a tag
    std::vector<int> drawn;  // the order index of each step's first draw
    uint16_t last_step = p.r.animation.step;
    // There are 830 calls in all. The first 799 must leave animation_step at 0, and the run that
    // starts at 800 has finished well before the last call.
    for (int n = 1; n <= 830; ++n) {
        const uint8_t phase_before = p.r.animation.phase;
        animate_playfield(p.g);
        if (n < 800) {
            ASSERT_EQ(p.r.animation_step, 0) << n;
            continue;
        }
        // A step counts as drawn when the step index changes, or when the phase goes from 0 to 1
        // with the index unchanged. This way a draw of the same index as the last one is still
        // recorded.
        if (p.r.animation.step != last_step || (phase_before == 0 && p.r.animation.phase == 1)) {
            drawn.push_back(p.r.animation.step);
            last_step = p.r.animation.step;
        }
    }
    // After the run both the step and the redraw request are back at 0.
    EXPECT_EQ(p.r.animation_step, 0);
    EXPECT_EQ(p.r.animation_redraw, 0);
    // The run draws order indices 1 to 12 and then 0: frames 2..6, 6..1, 1.
    const std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(p.r.animation_frame_count, 30);
}

TEST(ZirawenFlippers, PaletteWayShowsThePositionsColours) {
    Zirawen p;
    p.g.fourth_option_flag = 2;  // any nonzero value chooses the palette way
    const uint8_t flipper[3] = {50, 40, 10}, background[3] = {5, 20, 5};
    for (int c = 0; c < 3; ++c) {
        p.g.current_palette[0xF3 * 3 + c] = flipper[c];
        p.g.current_palette[0x9F * 3 + c] = background[c];
    }
    ASSERT_TRUE(p.r.draw_flippers_palette(p.g, 3));
    for (int colour = 0xD3; colour <= 0xDC; ++colour) {
        const bool shown = colour == 0xD6 || colour == 0xD9 || colour == 0xDB || colour == 0xDC;
        const uint8_t* want = shown ? flipper : background;
        uint32_t rgb = 0;
        // Each 6-bit palette value is widened to 8 bits as v << 2 | v >> 4 and packed red, green,
        // blue from high to low. Flipper (50, 40, 10) becomes 203, 162, 40, giving 0xCBA228.
        // Background (5, 20, 5) becomes 0x145114.
        for (int c = 0; c < 3; ++c) rgb = rgb << 8 | uint32_t(want[c] << 2 | want[c] >> 4);
        EXPECT_EQ(p.g.m.vga().dac_rgb(uint8_t(colour)), rgb) << std::hex << colour;
    }
    p.g.fourth_option_flag = 0;
    // With the flag at 0 the palette way is not taken and the call returns false.
    EXPECT_FALSE(p.r.draw_flippers_palette(p.g, 3));
}

}  // namespace
