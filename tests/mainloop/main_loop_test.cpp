// Passes of the main loop: the shooter lane, nudge and tilt, the view, the strip slide, the
// lamp flash slots, the table hooks, the pause and the demo's autopilot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/video.h"
#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/main_loop.h"
#include "fixture.h"

namespace {

using mltest::Play;

engine::TableDef series(bool first) {
    return first ? mltest::first_series_fixture() : mltest::second_series_fixture();
}

// Records the calls of the table hooks.
struct RecordingRules : engine::TableRules {
    std::vector<std::string> calls;
    void frame_rules(engine::Game&) override { calls.push_back("frame"); }
    void drain_rules(engine::Game&, int slot, bool ended) override {
        calls.push_back("drain " + std::to_string(slot) + (ended ? " ended" : ""));
    }
    void launch_rules(engine::Game&) override { calls.push_back("launch"); }
    void bonus_cut_short(engine::Game&) override { calls.push_back("bonus cut"); }
    void lane_change(engine::Game&) override { calls.push_back("lane"); }
    void timed_mode_stopped(engine::Game&, uint8_t mode) override { calls.push_back("stopped " + std::to_string(mode)); }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

RecordingRules& record(Play& p) {
    auto rules = std::make_unique<RecordingRules>();
    RecordingRules& r = *rules;
    p.g.rules = std::move(rules);
    return r;
}

void place_ball(engine::Game& g, int slot, int x, int y) {
    g.BallSlot.active[slot] = 1;
    g.BallSlot.x[slot] = int16_t(x);
    g.BallSlot.y[slot] = int16_t(y);
}

TEST(MainLoop, SpaceInTheShooterLanePullsElsewhereItNudges) {
    struct Case {
        int x, y;
        uint16_t pull;
        uint8_t tilt_meter, nudge_timer;
        uint16_t camera_row;
    };
    for (Case c : {Case{284, 336, 20, 0, 0, 182}, Case{150, 200, 0, 34, 9, 172}, Case{284, 100, 0, 34, 9, 172},
                   Case{284, 150, 0, 0, 0, 182}}) {
        Play p(mltest::second_series_fixture());
        place_ball(p.g, 0, c.x, c.y);
        p.g.tracking_shift = 0;  // the view leaves camera_row alone
        p.g.KeyState.space = 1;
        p.pass();
        EXPECT_EQ(p.g.plunger_pull, c.pull) << c.x << "," << c.y;
        EXPECT_EQ(p.g.tilt_meter, c.tilt_meter) << c.x << "," << c.y;
        EXPECT_EQ(p.g.nudge_timer, c.nudge_timer) << c.x << "," << c.y;
        EXPECT_EQ(p.g.camera_row, c.camera_row) << c.x << "," << c.y;
    }
}

TEST(MainLoop, ANudgeRaisesTheViewButNotAboveItsTopRow) {
    struct Case {
        uint8_t time;
        uint16_t rise, camera_row, after;
    };
    for (Case c : {Case{10, 10, 5, 10}, Case{10, 10, 30, 20}, Case{9, 4, 2, 4}, Case{9, 4, 7, 3}}) {
        engine::TableDef def = mltest::second_series_fixture();
        def.nudge_time = c.time;
        def.nudge_view_rise = c.rise;
        Play p(def);
        place_ball(p.g, 0, 150, 120 + c.camera_row);  // the view's target is the current row
        p.g.camera_row = c.camera_row;
        p.g.KeyState.right_nudge = 1;
        p.pass();
        EXPECT_EQ(p.g.camera_row, c.after) << c.camera_row;
        EXPECT_EQ(p.g.nudge_timer, c.time - 1);
    }
}

TEST(MainLoop, HeldNudgesTiltAtTheThirdAndTheFirstSeriesStopsNudgingThen) {
    for (bool first : {false, true}) {
        Play p(series(first));
        place_ball(p.g, 0, 150, 200);
        p.g.KeyState.left_nudge = 1;
        int pass = 0;
        while (!p.g.tilted && pass < 40) {
            p.pass();
            ++pass;
        }
        EXPECT_EQ(pass, 21) << first;  // 35 per nudge, 10 frames apart, less 1 a frame: 34, 59, 84
        EXPECT_EQ(p.g.tilt_meter, 84) << first;
        EXPECT_EQ(p.g.message_text, "TILT");
        EXPECT_EQ(p.g.message_start, first ? 0xC800 : 0x640);
        p.g.nudge_timer = 0;
        p.pass();
        EXPECT_EQ(p.g.nudge_timer, first ? 0 : 9) << first;
    }
}

TEST(MainLoop, AFlashSlotSwitchesItsLampBackAfterItsCountAndOneFrame) {
    struct Case {
        bool first;
        size_t slot;
        uint8_t freed;  // 0: the slot is not one of the table's
    };
    for (Case c : {Case{false, 0, 2}, Case{false, 2, 2}, Case{true, 0, 1}, Case{true, 1, 0}}) {
        Play p(series(c.first));
        uint8_t& lamp = p.g.PlayerState.lamp_list()[7];
        lamp = 5;
        p.g.LampFlashSlots[c.slot] = {7, 4};
        p.pass(4);
        EXPECT_EQ(lamp, 5);
        p.pass();
        EXPECT_EQ(lamp, c.freed ? c.freed : 5) << c.first << " slot " << c.slot;
        EXPECT_EQ(p.g.LampFlashSlots[c.slot].lamp, c.freed ? 0 : 7);
    }
}

// A lamp shown by a slot that another lamp takes over is not left flashed.
TEST(MainLoop, AFlashSlotTakenOverGivesItsOldLampTheRestingState) {
    for (bool first : {false, true}) {
        Play p(series(first));
        uint8_t* lamps = p.g.PlayerState.lamp_list();
        engine::flash_lamp(p.g, 0, 1, 2, 6);
        EXPECT_EQ(lamps[1], 2);
        engine::flash_lamp(p.g, 0, 1, 2, 6);  // the same lamp again: it stays flashed
        EXPECT_EQ(lamps[1], 2);
        engine::flash_lamp(p.g, 0, 32, 2, 5);
        EXPECT_EQ(lamps[1], first ? 1 : 2);
        EXPECT_EQ(lamps[32], 2);
        EXPECT_EQ(p.g.LampFlashSlots[0].lamp, 32);
        EXPECT_EQ(p.g.LampFlashSlots[0].count, 5);
        engine::flash_lamp(p.g, 3, 9, 2, 5);  // no such slot: nothing
        EXPECT_EQ(lamps[9], 0);
    }
}

// The rules hear of a running mode that a tilt or the serve of the next ball stops, once.
TEST(MainLoop, TheTiltAndTheServeTellTheRulesOfTheModeTheyStop) {
    for (bool first : {false, true}) {
        Play p(series(first));
        engine::Game& g = p.g;
        RecordingRules& rules = record(p);
        place_ball(g, 0, 150, 200);
        g.timed_mode = 7;
        g.mode_seconds = 9;
        g.tilt_meter = 90;
        p.pass();
        EXPECT_EQ(g.tilted, 1);
        EXPECT_EQ(rules.count("stopped 7"), 1) << first;
        g.BallSlot.y[0] = 399;  // drained: the serve's end of the ball does not tell again
        p.pass(8);
        EXPECT_EQ(rules.count("stopped 7"), 1) << first;

        Play q(series(first));
        RecordingRules& r2 = record(q);
        place_ball(q.g, 0, 150, 399);
        q.g.timed_mode = 2;
        q.g.mode_seconds = 9;
        q.pass(7);
        EXPECT_EQ(q.g.timed_mode, 0);
        EXPECT_EQ(r2.count("stopped 2"), 1) << first;
    }
}

TEST(MainLoop, TheViewFollowsTheLowestBallOrJumpsWithTrackingShiftZero) {
    struct Case {
        uint16_t shift;
        uint16_t camera_row, shown;
    };
    // Ball at row 300: the target row is 180, 130 rows below the view at 50.
    for (Case c : {Case{0, 50, 180}, Case{2, 82, 82}, Case{3, 66, 66}}) {
        Play p(mltest::second_series_fixture());
        place_ball(p.g, 0, 150, 300);
        place_ball(p.g, 2, 100, 220);
        p.g.camera_row = 50;
        p.g.tracking_shift = c.shift;
        p.pass();
        EXPECT_EQ(p.g.camera_row, c.camera_row) << c.shift;
        EXPECT_EQ(p.g.VideoData.scroll_offset, c.shown * 80) << c.shift;
    }
}

TEST(MainLoop, EnterSlidesTheStripOutAndBackIn) {
    for (bool first : {false, true}) {
        Play p(series(first));
        engine::Game& g = p.g;
        const uint16_t hide_from = first ? 437 : 417, show_to = first ? 441 : 421;
        while (g.key_debounce) p.pass();
        p.key(engine::scan::kEnter);
        p.pass();
        p.key(engine::scan::kEnter | 0x80);
        EXPECT_EQ(g.key_debounce, 39);  // 40, and counted down at the M test
        EXPECT_EQ(g.strip_shown, 0);
        EXPECT_EQ(g.strip_slide, 1);
        EXPECT_EQ(g.split_line, hide_from + 2);
        int frames = 1;
        while (g.strip_slide && frames < 100) {
            p.pass();
            ++frames;
        }
        EXPECT_EQ(frames, (480 - hide_from + 1) / 2) << first;
        EXPECT_EQ(g.split_line, 480);
        EXPECT_GE(g.m.vga().line_compare(), 480);
        EXPECT_EQ(g.camera_limit, first ? 279 : 273);
        while (g.key_debounce) p.pass();
        p.key(engine::scan::kEnter);
        p.pass();
        p.key(engine::scan::kEnter | 0x80);
        frames = 1;
        do {
            p.pass();
            ++frames;
        } while (g.strip_slide && frames < 100);
        EXPECT_EQ(g.strip_shown, 1);
        EXPECT_EQ(g.split_line, show_to);
        EXPECT_EQ(g.m.vga().line_compare(), show_to);
        EXPECT_EQ(g.camera_limit, first ? 298 : 303);
        EXPECT_EQ(g.strip_hidden_by_player, 0);
    }
}

TEST(MainLoop, TheLaunchTakesThePullAndRunsTheLaunchRulesOnce) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    RecordingRules& rules = record(p);
    g.strip_hidden_by_player = 1;  // the player hid the strip before; the launch hides it again
    g.bonus_tally_running = 1;
    g.KeyState.space = 1;
    p.pass(3);
    EXPECT_EQ(g.plunger_pull, 60);
    g.KeyState.space = 0;
    g.BallSlot.vy[0] = 0;
    p.pass();
    EXPECT_EQ(g.plunger_pull, 0);
    EXPECT_EQ(g.BallSlot.y[0], 335);
    EXPECT_EQ(g.BallSlot.vy[0], -60 + 4);  // and the pass's gravity
    // The title message is shown, and the score display started right after it replaces it.
    EXPECT_EQ(g.message_text, "BALL 1  PLAYER 1\n          0");
    EXPECT_EQ(g.sound_request, 6);
    EXPECT_EQ(g.attract_text_index, 0);
    EXPECT_EQ(g.skill_shot_armed, 1);
    EXPECT_EQ(g.strip_slide, 1);
    EXPECT_EQ(g.bonus_tally_running, 0);
    EXPECT_EQ(rules.count("launch"), 1);
    EXPECT_EQ(rules.count("bonus cut"), 1);
    EXPECT_EQ(rules.count("frame"), 4);
    EXPECT_EQ(rules.count("lane"), 4);
    p.pass(3);
    EXPECT_EQ(rules.count("launch"), 1);
}

TEST(MainLoop, ADrainedLastBallIsServedAndItsEndComesFiveFramesLater) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    RecordingRules& rules = record(p);
    place_ball(g, 0, 150, 399);
    place_ball(g, 2, 150, 398);
    g.extra_balls_in_play = 2;
    g.timed_mode = 3;
    p.pass();
    EXPECT_EQ(rules.calls[1], "drain 0");
    EXPECT_EQ(g.BallSlot.active[2], 1);
    g.BallSlot.y[2] = 400;
    p.pass();
    EXPECT_EQ(rules.count("drain 2 ended"), 1);
    EXPECT_EQ(g.BallSlot.active[0], 1);
    EXPECT_EQ(g.BallSlot.x[0], 284);
    EXPECT_EQ(g.serve_countdown, 6);  // 7, and the lane step of the same pass
    p.pass(4);
    EXPECT_EQ(g.sound_request, 5);
    EXPECT_EQ(g.timed_mode, 3);
    p.pass();
    EXPECT_EQ(g.serve_countdown, 1);
    EXPECT_EQ(g.timed_mode, 0);  // the end of the ball ran
}

TEST(MainLoop, PauseHoldsPlayUntilAnotherKeyIsPressedAndReleased) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    p.pass();
    const plat::Time frame = plat::kUnitsPerFrame;
    const plat::Time t = g.m.now();
    g.m.queue_key_bytes(plat::KeyBytes{1, {engine::scan::kP, 0}}, t);
    g.m.queue_key_bytes(plat::KeyBytes{1, {engine::scan::kP | 0x80, 0}}, t + 3 * frame);
    g.m.queue_key_bytes(plat::KeyBytes{1, {0x1E, 0}}, t + 6 * frame);
    g.m.queue_key_bytes(plat::KeyBytes{1, {0x9E, 0}}, t + 9 * frame);
    g.m.spin_until([&] { return g.last_scan_code == engine::scan::kP; });
    const uint64_t start = g.m.frame();
    const uint32_t steps = g.physics_steps_run;
    p.pass();
    EXPECT_GE(g.m.frame(), start + 9);
    EXPECT_LE(g.m.frame(), start + 11);
    EXPECT_LE(g.physics_steps_run - steps, 6u);  // the armed steps of two frames at most
    EXPECT_EQ(g.last_scan_code, 0x9E);
}

TEST(MainLoop, TheArrowPushReachesAllThreeSlotsOnlyWhenSwitchedOn) {
    for (uint8_t off : {1, 0}) {
        Play p(mltest::second_series_fixture());
        p.g.ball_push_off = off;
        place_ball(p.g, 0, 150, 200);
        p.g.KeyState.left_arrow = 1;
        p.g.KeyState.up_arrow = 1;
        p.pass();
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(p.g.BallSlot.vx[s], off ? 0 : -5) << s;
            EXPECT_EQ(p.g.BallSlot.vy[s], (s == 0 ? 4 : 0) + (off ? 0 : -10)) << s;
        }
    }
}

TEST(MainLoop, TheDemoPressesTheFlipperUnderABallAndHoldsIt) {
    Play p(mltest::second_series_fixture(), '1', 'D');
    engine::Game& g = p.g;
    g.key_debounce = 100;  // no key ends the demo here
    place_ball(g, 1, 100, 360);
    p.pass();
    EXPECT_EQ(g.KeyState.left_flipper, 1);
    EXPECT_EQ(g.autopilot_hold, 10);
    g.BallSlot.active[1] = 0;
    p.pass(10);
    EXPECT_EQ(g.KeyState.left_flipper, 1);
    p.pass();
    EXPECT_EQ(g.KeyState.left_flipper, 0);
    // The ball in the lane: the demo's plunger is held, the ball stays.
    EXPECT_EQ(g.BallSlot.active[0], 1);
    EXPECT_EQ(g.plunger_pull, 12 * 20);
}

// A pointed post of wall colour whose single highest point is (x, y), and the ball box resting
// exactly over it (the box's bottom middle point one row above).
constexpr int kApexX = 150, kApexY = 200, kOnApexX = kApexX - 7, kOnApexY = kApexY - 14;

void paint_pointed_post(engine::Game& g) {
    for (int r = 0; r < 12; ++r)
        for (int x = kApexX - r; x <= kApexX + r; ++x) engine::set_map_colour(g, x, kApexY + r, 0xF0);
}

void put_on_apex(engine::Game& g) {
    engine::BallSlotBlock& b = g.BallSlot;
    place_ball(g, 0, kOnApexX, kOnApexY);
    b.vx[0] = b.vy[0] = 0;
    b.x_fraction[0] = b.y_fraction[0] = 0;
}

// Runs passes until ball 0's vx is not 0 (at most `limit`); returns the passes run.
int passes_until_pushed(Play& p, int limit) {
    int n = 0;
    while (n < limit && p.g.BallSlot.vx[0] == 0) {
        p.pass();
        ++n;
    }
    return n;
}

TEST(MainLoop, ATiltedBallAtRestOnAnApexGetsASidewaysPushEachToTheOtherSide) {
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "first series" : "second series");
        Play p(series(first));
        engine::Game& g = p.g;
        paint_pointed_post(g);
        put_on_apex(g);
        g.tilted = 1;
        // It balances there with no sideways speed, about two seconds, then gets the push.
        EXPECT_NEAR(passes_until_pushed(p, 300), 120, 1);
        EXPECT_EQ(g.BallSlot.vx[0], 1);
        EXPECT_EQ(g.BallSlot.x[0], kOnApexX);
        // The next still ball goes the other way.
        put_on_apex(g);
        EXPECT_NEAR(passes_until_pushed(p, 300), 120, 1);
        EXPECT_EQ(g.BallSlot.vx[0], -1);
        // That push takes it off the post and down to the drain: the next ball is served.
        int n = 0;
        while (n < 600 && g.tilted) {
            p.pass();
            ++n;
        }
        EXPECT_EQ(g.tilted, 0) << "the ball did not drain";
        EXPECT_EQ(g.BallSlot.x[0], 284);
    }
}

TEST(MainLoop, NoPushForAnUntiltedAHeldOrAServedBall) {
    enum class Ball { Untilted, HeldByAHole, InTheShooterLane };
    for (bool first : {false, true}) {
        for (Ball c : {Ball::Untilted, Ball::HeldByAHole, Ball::InTheShooterLane}) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(int(c)));
            Play p(series(first));
            engine::Game& g = p.g;
            paint_pointed_post(g);
            put_on_apex(g);
            g.tilted = c != Ball::Untilted;
            engine::KickoutTimer hole;
            if (c == Ball::HeldByAHole) {
                // A hole's colour under the ball (no element answers it here) and its timer
                // holding ball 0.
                engine::set_map_colour(g, kOnApexX + 7, kOnApexY + 7, 0x20);
                engine::register_kickout_timer(g, hole);
                hole.value = 1000;
                hole.slot = 0;
                hole.colour = 0x20;
            }
            // (At rest on the placeholder picture's lane floor, whose top row is 384.)
            if (c == Ball::InTheShooterLane) place_ball(g, 0, g.table.serve_x, 384 - 14);
            const int16_t x = g.BallSlot.x[0], y = g.BallSlot.y[0];
            EXPECT_EQ(passes_until_pushed(p, 500), 500);
            EXPECT_EQ(g.BallSlot.x[0], x);
            EXPECT_EQ(g.BallSlot.y[0], y);
        }
    }
}

}  // namespace

namespace {

// A table without attract texts leaves the message alone before the launch; one with texts
// shows its first pair after the period.
TEST(MainLoop, AttractTextsOnlyWhenTheTableHasThem) {
    static const char* const kTexts[] = {"FIRST LINE", "SECOND LINE"};
    for (bool with_texts : {false, true}) {
        engine::TableDef def = mltest::first_series_fixture();
        if (with_texts) {
            def.attract_texts = kTexts;
            def.attract_text_count = 2;
        }
        Play p(def);
        p.g.message_text = "BEFORE";
        p.pass(600);
        if (with_texts) EXPECT_NE(p.g.message_text.find("FIRST LINE"), std::string::npos);
        else EXPECT_EQ(p.g.message_text, "BEFORE");
    }
}

}  // namespace

namespace {

// Presses and releases a key `after` frames from now.
void press(engine::Game& g, uint8_t code, int after) {
    const plat::Time t = g.m.now() + plat::Time(after) * plat::kUnitsPerFrame;
    g.m.queue_key_bytes(plat::KeyBytes{1, {code, 0}}, t);
    g.m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(code | 0x80), 0}}, t + plat::kUnitsPerFrame);
}

// T opens the tracking menu, which waits for S, F or I: the tracking shift 3, 2 or 0 (the S
// that answers it does not switch the sound effects).
TEST(MainLoop, TheTrackingMenuSetsTheTrackingShift) {
    namespace scan = engine::scan;
    struct Case {
        uint8_t choice;
        uint16_t shift;
    };
    for (Case c : {Case{scan::kS, 3}, Case{scan::kF, 2}, Case{scan::kI, 0}}) {
        Play p(mltest::second_series_fixture());
        engine::Game& g = p.g;
        g.tracking_shift = 1;
        p.pass();
        press(g, scan::kT, 0);
        press(g, 0x1E, 3);  // A: not an answer
        press(g, c.choice, 6);
        std::string menu;  // the message while the menu waits
        p.run.host.each_frame = [&](plat::Machine&, uint64_t) {
            if (g.message_text.find("TRACKING") != std::string::npos) menu = g.message_text;
        };
        g.m.spin_until([&] { return g.last_scan_code == scan::kT; });
        p.pass();
        EXPECT_EQ(g.tracking_shift, c.shift) << int(c.choice);
        EXPECT_EQ(menu, "BALL TRACKING SPEED\nS)LOW  F)AST  I)NSTANT") << int(c.choice);
        EXPECT_EQ(g.sound_effects_on, 1);
        EXPECT_GE(g.key_debounce, 18);
    }
    // The view after the menu: the target row of the lowest ball, or of ball 0 alone for a
    // table that places it so (MURREL). Ball 0 at row 200 (target 80), ball 2 at row 300.
    for (bool ball0_only : {false, true}) {
        engine::TableDef def = mltest::second_series_fixture();
        def.tracking_ball0_only = ball0_only;
        Play p(def);
        engine::Game& g = p.g;
        place_ball(g, 0, 150, 200);
        place_ball(g, 2, 100, 300);
        g.camera_row = 50;
        g.tracking_shift = 0;  // the view step leaves camera_row alone
        press(g, scan::kT, 0);
        press(g, scan::kI, 3);
        g.m.spin_until([&] { return g.last_scan_code == scan::kT; });
        p.pass();
        EXPECT_NEAR(g.camera_row, ball0_only ? 80 : 180, 6) << ball0_only;
    }
}

// M switches the music through the driver (function 0Ah on, 09h with AX = 1 off), or says
// that there is none; S switches the sound effects.
TEST(MainLoop, TheMusicAndSoundKeys) {
    namespace scan = engine::scan;
    struct Case {
        uint8_t key;
        bool driver;
        uint8_t music_on, effects_on;  // before
        const char* message;
        uint8_t music_after, effects_after;
        int driver_function;  // -1: no call
    };
    for (Case c : {Case{scan::kM, false, 0, 1, "NO MUSIC AVAILABLE", 0, 1, -1},
                   Case{scan::kM, true, 0, 1, "MUSIC ON", 1, 1, 0x0A},
                   Case{scan::kM, true, 1, 1, "MUSIC OFF", 0, 1, 0x09},
                   Case{scan::kS, true, 0, 1, "SOUND FX OFF", 0, 0, -1},
                   Case{scan::kS, false, 0, 0, "SOUND FX ON", 0, 1, -1}}) {
        SCOPED_TRACE(c.message);
        Play p(mltest::second_series_fixture());
        engine::Game& g = p.g;
        g.driver_present = c.driver;
        g.music_on = c.music_on;
        g.sound_effects_on = c.effects_on;
        g.key_debounce = 0;
        p.pass();
        const size_t calls = p.run.driver.calls.size();
        press(g, c.key, 0);
        g.m.spin_until([&] { return g.last_scan_code == c.key; });
        p.pass();
        EXPECT_EQ(g.message_text, c.message);
        EXPECT_EQ(g.music_on, c.music_after);
        EXPECT_EQ(g.sound_effects_on, c.effects_after);
        EXPECT_EQ(g.key_debounce, 20);
        std::vector<int> functions;
        for (size_t i = calls; i < p.run.driver.calls.size(); ++i) {
            const int f = p.run.driver.calls[i].bx();
            if (f == 0x09 || f == 0x0A) functions.push_back(f);
            if (f == 0x09) {
                EXPECT_EQ(p.run.driver.calls[i].ax(), 1);
            }
        }
        EXPECT_EQ(functions, c.driver_function < 0 ? std::vector<int>{} : std::vector<int>{c.driver_function});
    }
}

}  // namespace
