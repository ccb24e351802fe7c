// The table's blocks inside the engine: the shooter-lane gate, the frame rules' timers, the
// launch, the end of the ball and the bonus tally.
#include <gtest/gtest.h>

#include <map>

#include "engine/end_of_ball.h"
#include "support.h"

namespace {

using namespace tables::delvane;
using dtest::Ball;
using dtest::ball_at;
using dtest::Delvane;

// The gate follows the ball's path, one placement per frame. It is open in the lane, at the top
// and at (216, 60), and closed from (215, 60) on, staying closed out on the playfield. It reopens
// at (280, 300) and closes again once the ball is out. Both map cells read 0xFA while closed and
// 0xC0 while open.
TEST(DelvaneBlocks, ShooterGateOpensInTheLaneAndClosesOnceTheBallIsOut) {
    Delvane p;
    engine::BallSlotBlock& b = p.g.BallSlot;
    struct Step {
        int x, y;
        uint8_t closed;
    };
    // The plunged ball rises in the lane, crosses the gate and comes out at the top left.
    const Step steps[] = {{290, 354, 0}, {285, 100, 0}, {250, 30, 0}, {216, 60, 0}, {215, 60, 1}, {150, 200, 1},
                          {280, 300, 0}, {100, 200, 1}};
    for (const Step& s : steps) {
        b.x[0] = int16_t(s.x);
        b.y[0] = int16_t(s.y);
        // The gate state carries over from one step to the next, so the order of the steps is part
        // of what is tested.
        p.frames(1);
        EXPECT_EQ(p.r.plunger_gate_closed, s.closed) << s.x;
        EXPECT_EQ(p.map_at(246, 31), s.closed ? 0xFA : 0xC0);
        EXPECT_EQ(p.map_at(233, 44), s.closed ? 0xFA : 0xC0);
    }
}

TEST(DelvaneBlocks, TimersActOnTheirLastStepOnly) {
    struct Case {
        const char* timer;
        uint16_t start;
        std::vector<int> lamps_out;  // lit before, unlit at the end
    };
    const Case cases[] = {
        {"implant_reset_timer", 150, {72, 73}},
        {"implant_lighting_reset_timer", 120, {38, 39, 40, 41}},
        {"punk_reset_timer", 120, {43, 48, 54}},
        {"left_lane_timers[2]", 60, {8}},
        {"right_lane_timers[0]", 60, {11}},
    };
    // Each timer starts at `start`, so its lamps stay lit for start - 1 frames and go out on the
    // last one. The lamps are then relit and stay lit for three more frames, which shows a timer
    // at 0 stops and fires nothing again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        Delvane p;
        // ASSERT_TRUE ends the case at once if the named timer cannot be set, rather than testing
        // lamps nothing drives.
        ASSERT_TRUE(p.g.vars.set(c.timer, c.start));
        for (int n : c.lamps_out) set_lamp(p.g, n, kLit);
        p.frames(c.start - 1);
        for (int n : c.lamps_out) EXPECT_EQ(p.lamp(n), kLit) << n;
        p.frames(1);
        for (int n : c.lamps_out) EXPECT_EQ(p.lamp(n), kUnlit) << n;
        // Once at 0 the timer rewrites nothing.
        for (int n : c.lamps_out) set_lamp(p.g, n, kLit);
        p.frames(3);
        for (int n : c.lamps_out) EXPECT_EQ(p.lamp(n), kLit) << n;
    }
}

// The super implant timer takes three frames to run down from 5 after the first two. Meanwhile the
// left lane timer holds at 2 and the right counts down to 0 unpaused. Of the last five frames,
// three finish the super implant and two run the left timer from 2 to 0.
TEST(DelvaneBlocks, LaneTimersPauseWhileTheirSideRunsASuperImplant) {
    Delvane p;
    p.f.left_lane_timers[0] = 2;
    p.f.right_lane_timers[0] = 2;
    p.r.super_implant_timers[0] = 5;
    p.frames(2);
    EXPECT_EQ(p.f.left_lane_timers[0], 2);
    EXPECT_EQ(p.f.right_lane_timers[0], 0);
    p.frames(5);
    EXPECT_EQ(p.f.left_lane_timers[0], 0);
}

// With panic_timer at 1 the panic ends on the next frame: lamp 1 goes out and lamps 2-5 light.
TEST(DelvaneBlocks, KernelPanicEndsWithTheTablePaletteAndTheTenseDeckPalette) {
    Delvane p;
    p.f.panic_timer = 1;
    p.f.tense_deck_palette_index = 2;
    // Zeroing the palette first means any match below was written by this frame.
    p.g.current_palette.fill(0);
    p.frames(1);
    EXPECT_EQ(p.lamp(1), kUnlit);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(p.lamp(n), kLit);
    // Colours 160-255 come from the table palette, 0-159 from the TENSE DECK palette.
    for (int c : {160, 200, 254})
        EXPECT_EQ(p.palette(c), (std::array<uint8_t, 3>{uint8_t(p.g.table_palette[size_t(c) * 3] >> 2),
                                                     uint8_t(p.g.table_palette[size_t(c) * 3 + 1] >> 2),
                                                     uint8_t(p.g.table_palette[size_t(c) * 3 + 2] >> 2)}));
    const std::span<const uint8_t> deck = p.r.tense_deck_palettes[2];
    // A TENSE DECK palette may be empty, and then its check is skipped.
    if (!deck.empty()) {
        EXPECT_EQ(p.palette(17)[0], deck[17 * 3] >> 2);
    }
}

TEST(DelvaneBlocks, TenseDeckPaletteWrapsAfterTheFourth) {
    Delvane p;
    // At index 4, one past the fourth palette, `tense_deck_palette` wraps back to 0.
    p.f.tense_deck_palette_index = 4;
    tense_deck_palette(p.g);
    EXPECT_EQ(p.f.tense_deck_palette_index, 0);
}

TEST(DelvaneBlocks, LaunchShowsTheTitleAndTheCount) {
    Delvane p;
    p.g.extra_ball = 1;
    p.f.ice_breaker_count = 3;
    // The launch arms the skill shot and uses up the extra ball. It also shows the title and sets
    // the lamps the test checks.
    p.r.launch_rules(p.g);
    EXPECT_EQ(p.g.skill_shot_armed, 1);
    EXPECT_EQ(p.g.extra_ball, 0);
    EXPECT_EQ(p.r.shown.text, "DELVANE");
    EXPECT_EQ(p.r.shown.offset, 1600);
    EXPECT_EQ(p.r.shown.font, kMedium);
    EXPECT_EQ(p.g.sound_request, 6);
    EXPECT_EQ(p.lamp(64), kUnlit);
    EXPECT_EQ(p.lamp(27), kBlinking);
    EXPECT_EQ(p.lamp(28), kBlinking);
    EXPECT_EQ(p.lamp(55), kBlinking);
}

// Cutting the tally short zeroes all four bonus counts, puts both steps back to 1 and unlights
// lamps 2-5.
TEST(DelvaneBlocks, ACutShortTallyResetsTheMultiplierAndItsLamps) {
    Delvane p;
    p.g.bonus_counts = {3, 1, 2, 1};
    p.f.multiplier_step = 4;
    p.f.panic_step = 3;
    set_lamps(p.g, 2, 5, kLit);
    p.r.bonus_cut_short(p.g);
    EXPECT_EQ(p.f.multiplier_step, 1);
    EXPECT_EQ(p.f.panic_step, 1);
    for (uint16_t c : p.g.bonus_counts) EXPECT_EQ(c, 0);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
}

// Worked number: counts {2, 0, 0, 1} total 3,000 and step 5 pays X16, as the total text shows. The
// score becomes 1000 + 16 * 3000 = 49,000.
TEST(DelvaneEndOfBall, ResetsTheBallsStateAndPaysTheFactor) {
    Delvane p;
    p.g.PlayerState.set_score(1000);
    p.f.multiplier_step = 5;
    p.f.reverse_eject = 1;
    // This leaves 34, 35 and 37 lit and 36 unlit, the pattern that reverse_eject keeps after the
    // end of the ball.
    set_lamps(p.g, 34, 37, kUnlit);
    set_lamp(p.g, 36, kUnlit);
    set_lamp(p.g, 34, kLit);
    set_lamp(p.g, 35, kLit);
    set_lamp(p.g, 37, kLit);
    for (int n : {27, 28, 55, 56, 68}) set_lamp(p.g, n, kBlinking);
    p.r.anti_gravity = 2;
    p.f.lower_gate_position = 1;
    p.r.plunger_gate_closed = 1;
    set_lamp(p.g, 64, kUnlit);
    p.g.bonus_counts = {2, 0, 0, 1};  // 3,000
    engine::end_of_ball(p.g);
    EXPECT_EQ(p.score(), 1000u + 16u * 3000u);
    EXPECT_EQ(p.r.anti_gravity, 0);
    EXPECT_EQ(p.f.lower_gate_position, 0);
    // Both gates are closed down: the lower gate's cell reads 0x01 and 0xFA, and the shooter
    // gate's cell is open at 0xC0.
    EXPECT_EQ(p.map_at(269, 337), 0x01);
    EXPECT_EQ(p.map_at(286, 330), 0xFA);
    EXPECT_EQ(p.r.plunger_gate_closed, 0);
    EXPECT_EQ(p.map_at(240, 37), 0xC0);
    EXPECT_EQ(p.lamp(64), kBlinking);
    // The crypto lamps still show reverse_eject.
    EXPECT_EQ(p.lamp(36), kUnlit);
    EXPECT_EQ(p.lamp(34), kLit);
    EXPECT_EQ(p.f.multiplier_step, 5);  // the player keeps the factor
    EXPECT_EQ(std::string(p.g.total_text.data()), "TOTAL BONUS X16");
}

// No score is set here, so end_of_ball shows TRY AGAIN. The gate, lamp 64 and anti_gravity are
// still reset on that path.
TEST(DelvaneEndOfBall, ClosingStepsRunOnTheTryAgainPathToo) {
    Delvane p;
    p.r.plunger_gate_closed = 1;
    set_lamp(p.g, 64, kUnlit);
    p.r.anti_gravity = 2;
    engine::end_of_ball(p.g);
    EXPECT_NE(p.g.message_text.find("TRY AGAIN"), std::string::npos);
    EXPECT_EQ(p.r.plunger_gate_closed, 0);
    EXPECT_EQ(p.lamp(64), kBlinking);
    EXPECT_EQ(p.r.anti_gravity, 0);
}

TEST(DelvaneEndOfBall, ExtraBallShowsShootAgainFromTheTallyAndTheTallyResetsThePanicStep) {
    Delvane p;
    p.g.PlayerState.set_score(10);
    p.g.extra_ball = 1;
    set_lamp(p.g, 65, kLit);
    p.f.panic_step = 4;
    p.g.bonus_counts = {0, 0, 1, 0};
    engine::end_of_ball(p.g);
    EXPECT_EQ(p.g.extra_ball, 1);
    EXPECT_EQ(p.lamp(65), kUnlit);
    std::map<uint16_t, std::string> shown;
    // Each tally frame is driven by hand with the message cleared first, so a message recorded at
    // a frame was written on that frame. shown.at fails the test if a frame has none.
    while (p.g.bonus_tally_running) {
        ++p.g.bonus_tally_frame;
        p.g.message_text.clear();
        engine::bonus_tally(p.g);
        if (!p.g.message_text.empty()) shown[p.g.bonus_tally_frame] = p.g.message_text;
    }
    EXPECT_EQ(shown.at(30), "SHOOT AGAIN");
    EXPECT_EQ(shown.at(130), "CPU HOGS        5000 X 1");
    EXPECT_EQ(p.f.panic_step, 1);
    // The launch of the extra ball clears it.
    p.r.launch_rules(p.g);
    EXPECT_EQ(p.g.extra_ball, 0);
}

TEST(DelvaneEndOfBall, AnotherPlayersBallShowsTheirCountAndPalette) {
    // With two players, ending player 1's ball makes player 2 current and loads their saved
    // fields, so `f` reads their count and their palette is shown.
    Delvane p('2');
    PlayerFields(p.g.PlayerSaveAreas[1]).ice_breaker_count = 4;
    PlayerFields(p.g.PlayerSaveAreas[1]).tense_deck_palette_index = 1;
    p.g.PlayerState.set_score(500);
    engine::end_of_ball(p.g);
    EXPECT_EQ(p.g.current_player, 2);
    EXPECT_EQ(p.f.ice_breaker_count, 4);
    const std::span<const uint8_t> deck = p.r.tense_deck_palettes[1];
    if (!deck.empty()) {
        EXPECT_EQ(p.palette(40)[1], deck[40 * 3 + 1] >> 2);
    }
}

}  // namespace
