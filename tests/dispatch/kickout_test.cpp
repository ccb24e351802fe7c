// The hold and eject of a kick-out hole, and its timer when the held ball is lost.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "fixture.h"

namespace {

using dtest::Loaded;

// The hole's map colour; hole_table adds it to the upper-level trigger filter and to the jump
// table.
constexpr uint8_t kHole = 0xC7;
constexpr int16_t kHoleX = 100, kHoleY = 150;

// Holds the hole's timer, registered with the game through register_kickout_timer, and the frame
// numbers at which each callback ran.
struct HoleRules : engine::TableRules {
    engine::KickoutTimer timer;
    std::vector<int> firsts, awards, ejects;  // frames
    // Only HoleTest::frame advances this, so tests that call scan_slot directly log 0.
    int frame = 0;
    void register_variables(engine::Game& g, engine::VarRegistry&) override {
        engine::register_kickout_timer(g, timer);
    }
};

HoleRules& rules(engine::Game& g) { return static_cast<HoleRules&>(*g.rules); }

// Passes default HoleTiming and three callbacks to kickout_hole: first contact, award and eject.
// Each logs the test's frame, and the eject callback also throws the ball out with eject_ball; the
// test then expects x 28, vy 130 and a slot cooldown of 25.
void hole_handler(engine::Game& g, uint8_t colour) {
    HoleRules& r = rules(g);
    engine::kickout_hole(
        g, colour, r.timer, engine::HoleTiming{},
        [&](engine::Game&) { r.firsts.push_back(r.frame); },
        [&](engine::Game&) { r.awards.push_back(r.frame); },
        [&](engine::Game& gg) {
            r.ejects.push_back(r.frame);
            engine::eject_ball(gg, 28, 164, 100, 130, 25);
        });
}

engine::TriggerJumpTable make_jumps() {
    engine::TriggerJumpTable t{};
    // Only the hole's colour has a handler; every other entry stays null.
    t[kHole - engine::kFirstJumpColour] = hole_handler;
    return t;
}
const engine::TriggerJumpTable kJumps = make_jumps();

engine::TableDef hole_table() {
    engine::TableDef d = dtest::recording_table(engine::Series::Second);
    d.trigger_jump_table = &kJumps;
    // The upper-level filter keeps recording_table's two colours and adds kHole.
    d.trigger_filter.upper_level = {0xC2, 0xC3, kHole};
    d.make_rules = [] { return std::unique_ptr<engine::TableRules>(new HoleRules); };
    return d;
}

struct HoleTest : testing::Test {
    engine::TableDef def = hole_table();
    Loaded l{def};
    engine::Game& g = l.g();
    engine::BallSlotBlock& b = g.BallSlot;

    void SetUp() override {
        // A 15 × 14 patch of hole colour whose top-left cell is the ball's start, so the ball lies
        // over the hole.
        l.paint(kHoleX, kHoleY, 15, 14, kHole);
        b.active[0] = 1;
        b.x[0] = kHoleX;
        b.y[0] = kHoleY;
        b.level[0] = 1;
        // Set to 0xFFFF so that a later 0x0B can only have come from the hole.
        g.sound_request = 0xFFFF;
    }
    // One frame: gravity, then the scan.
    void frame() {
        ++rules(g).frame;
        // Gravity is added by hand; a held ball shows as vy back at 0 after the scan.
        b.vy[0] = int16_t(b.vy[0] + 4);
        l.scan_slot(0);
    }
};

// With default HoleTiming the first contact is at frame 1, the award at frame 5 and the eject at
// frame 89 (5 + 85 − 1). Frames 1 to 88 hold the ball.
TEST_F(HoleTest, AwardAtFrameFiveAndEjectPayMinusOneFramesLater) {
    for (int f = 1; f <= 89; ++f) {
        frame();
        if (f == 1) {
            EXPECT_EQ(b.level[0], 0);  // the first contact puts the ball on the playfield
            EXPECT_EQ(g.sound_request, 0x0B);
            g.sound_request = 0xFFFF;
        }
        if (f < 89) {
            ASSERT_EQ(b.vy[0], 0) << "frame " << f;  // held: gravity taken away again
            ASSERT_EQ(b.x[0], kHoleX);
            // The hold puts the slot cooldown at 1 every frame; scan_slot's countdown brings it
            // back to 0 before the next scan, so the hole keeps seeing the ball.
            ASSERT_EQ(b.element_cooldown[0], 1);
        }
    }
    const HoleRules& r = rules(g);
    EXPECT_EQ(r.firsts, std::vector<int>{1});
    EXPECT_EQ(r.awards, std::vector<int>{5});
    EXPECT_EQ(r.ejects, std::vector<int>{5 + 85 - 1});
    EXPECT_EQ(b.x[0], 28);
    EXPECT_EQ(b.vy[0], 130);
    EXPECT_EQ(b.element_cooldown[0], 25);
    EXPECT_EQ(g.sound_request, 0x0B);
    // The eject leaves the timer empty, so the next ball starts a fresh hold.
    EXPECT_EQ(r.timer.value, 0);
}

// With kHole in the tilted filter and the table tilted, the handler still runs: it pays no award
// but ejects the ball once within 89 scans.
TEST_F(HoleTest, NoAwardWhileTiltedOnAColourStillHandedOn) {
    engine::TableDef d = hole_table();
    d.trigger_filter.tilted = {kHole};
    Loaded l2(d);
    engine::Game& g2 = l2.g();
    l2.paint(kHoleX, kHoleY, 15, 14, kHole);
    g2.BallSlot.active[0] = 1;
    g2.BallSlot.x[0] = kHoleX;
    g2.BallSlot.y[0] = kHoleY;
    g2.tilted = 1;
    // Calls scan_slot directly, so no gravity is added and the rules' frame stays 0.
    for (int f = 1; f <= 89; ++f) l2.scan_slot(0);
    EXPECT_TRUE(rules(g2).awards.empty());
    EXPECT_EQ(rules(g2).ejects.size(), 1u);
}

TEST_F(HoleTest, TimerEmptiesWhenATiltLetsTheBallRollOut) {
    for (int f = 1; f <= 10; ++f) frame();
    // Ten held frames have taken the timer down to 79, one per frame.
    ASSERT_EQ(rules(g).timer.value, 79);
    g.tilted = 1;
    frame();  // refused, but the ball still lies over the hole
    // While tilted, the hole refuses the ball and leaves the timer where it was.
    EXPECT_EQ(rules(g).timer.value, 79);
    b.y[0] = kHoleY + 20;  // rolled out
    frame();
    // A ball off the hole's colour empties the timer.
    EXPECT_EQ(rules(g).timer.value, 0);
    // The next ball in the hole gets the whole hold and its award.
    g.tilted = 0;
    b.y[0] = kHoleY;
    for (int f = 1; f <= 5; ++f) frame();
    // Two first contacts and two awards: the second hold starts over and pays again at its fifth
    // frame.
    EXPECT_EQ(rules(g).firsts.size(), 2u);
    EXPECT_EQ(rules(g).awards.size(), 2u);
}

TEST_F(HoleTest, TimerEmptiesWhenTheHeldBallDrainsOrIsMovedAway) {
    for (int f = 1; f <= 10; ++f) frame();
    // Another ball goes on being scanned after the held one drained.
    b.active[0] = 0;
    b.active[1] = 1;
    b.x[1] = 10;
    b.y[1] = 10;
    // Scanning another slot while the held ball's slot is inactive empties the timer.
    l.scan_slot(1);
    EXPECT_EQ(rules(g).timer.value, 0);

    b.active[0] = 1;
    b.x[0] = kHoleX;
    b.y[0] = kHoleY;
    for (int f = 1; f <= 10; ++f) frame();
    ASSERT_NE(rules(g).timer.value, 0);
    b.x[0] = 250;  // put elsewhere (by another element or the rules)
    frame();
    // A ball moved off the hole between frames also empties it.
    EXPECT_EQ(rules(g).timer.value, 0);
}

TEST_F(HoleTest, ABallKeptOffByTheCooldownButStillInTheHoleKeepsItsTimer) {
    for (int f = 1; f <= 10; ++f) frame();
    // A non-zero slot cooldown keeps the scan off the hole, so the timer skips that frame instead
    // of emptying.
    b.element_cooldown[0] = 3;
    frame();
    EXPECT_EQ(rules(g).timer.value, 79);
    b.element_cooldown[0] = 0;
    frame();
    // With the cooldown cleared the hold picks up where it stopped, 79 to 78, with no second first
    // contact.
    EXPECT_EQ(rules(g).timer.value, 78);
    EXPECT_EQ(rules(g).firsts.size(), 1u);
}

}  // namespace

namespace {

// An award that takes the ball away (a lock) ends the hold; one that sets the timer anew
// holds the ball on from there.
TEST(HoleAward, MovingTheBallEndsTheHoldAndANewTimerGoesOn) {
    engine::TableDef def = dtest::recording_table(engine::Series::Second);
    dtest::Loaded l(def);
    engine::Game& g = l.g();
    engine::KickoutTimer t;
    g.CurrentBall = {kHoleX, kHoleY, 0, 0, 0};
    const engine::HoleTiming h;
    // Starting at pay + 1 puts the timer where this single call pays the award.
    t.value = h.pay + 1;
    // The award moves the ball with eject_ball, which kickout_hole reports as Moved, and the timer
    // is emptied.
    auto step = engine::kickout_hole(g, kHole, t, h, engine::no_hole_action,
                                     [](engine::Game& gg) { engine::eject_ball(gg, 284, 336, 0, 0, 15); },
                                     engine::no_hole_action);
    EXPECT_EQ(step, engine::HoleStep::Moved);
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(g.CurrentBall.x, 284);
    t.value = h.pay + 1;
    g.CurrentBall = {kHoleX, kHoleY, 40, 0, 0};
    step = engine::kickout_hole(g, kHole, t, h, engine::no_hole_action,
                                [&](engine::Game&) { t.value = 160; }, engine::no_hole_action);
    // An award that sets the timer to 160 keeps the hold going: the call still counts it down
    // once, to 159, and vy ends at 0.
    EXPECT_EQ(step, engine::HoleStep::Award);
    EXPECT_EQ(t.value, 159);
    EXPECT_EQ(g.CurrentBall.vy, 0);
}

}  // namespace
