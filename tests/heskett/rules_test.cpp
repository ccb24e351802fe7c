// HESKETT's handlers and bumper hook, with the rules' worked values and edge cases.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "display/dot_text.h"
#include "display/lamps.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "../physics/fixture.h"
#include "tables/heskett/heskett.h"
#include "engine/variables.h"
#include "support.h"

namespace {

using htest::bench_ball;
using htest::Heskett;
using namespace tables::heskett;

// The state a lamp holds right after its pulse is started or restarted: lamp 69 after the start of
// the game, lamp 76 after a letter hit.
constexpr uint8_t kPulseStart = 10;

// Builds one character per lamp from `first` to `last` inclusive: 'd' for dark, 'b' for bright,
// else the last decimal digit of the state. So the pulse start 10 shows as '0', and lamps 80-82
// bright, pulsing, dark read "b0d".
std::string lamp_states(Heskett& t, int first, int last) {
    std::string s;
    for (int n = first; n <= last; ++n) s += t.lamp(n) == kDark ? 'd' : t.lamp(n) == kBright ? 'b' : char('0' + t.lamp(n) % 10);
    return s;
}

// A fresh bench starts with the arrow at 1 and the other fields at 0, lamps 1-50 at state 0,
// palette lamps 51-82 dark, and the 0xFF end mark at index 83.
TEST(HeskettState, InitialFieldsLampsAttractListAndNames) {
    Heskett t;
    EXPECT_EQ(t.f.change_arrow_value, 1);
    EXPECT_EQ(t.f.two_lamp_flag, 0);
    EXPECT_EQ(t.f.bumpers_lit, 0);
    EXPECT_EQ(t.f.step_level, 0);
    EXPECT_EQ(lamp_states(t, 1, 50), std::string(50, '0'));
    EXPECT_EQ(lamp_states(t, 51, 82), std::string(32, 'd'));
    EXPECT_EQ(t.g.PlayerState.lamp_list()[83], 0xFF);
    // The intro: lamps 1-66 none, the palette lamps in staggered phases, the list ends after 82.
    const auto& a = t.g.attract_lamps;
    // 84 entries, so lamp n is index n and index 83 holds the end mark.
    ASSERT_EQ(a.size(), 84u);
    for (int n = 1; n <= 66; ++n) EXPECT_EQ(a[size_t(n)], 0) << n;
    // Phases for lamps 67-82 in order; lamps 67-74 share a phase in pairs.
    const uint8_t phases[] = {10, 10, 30, 30, 50, 50, 70, 70, 5, 10, 20, 30, 40, 30, 60, 90};
    for (int n = 67; n <= 82; ++n) EXPECT_EQ(a[size_t(n)], phases[n - 67]) << n;
    EXPECT_EQ(a[83], 0xFF);
    // Each field must be found by name in the variable table, including both ends of the letter
    // array.
    for (const char* name : {"change_arrow_value", "two_lamp_flag", "bumpers_lit", "step_level", "letter_flags[0]",
                             "letter_flags[4]", "kickout_timer", "flash_lamp", "flash_countdown"})
        EXPECT_TRUE(t.g.vars.find(name)) << name;
    // The start of the game advances the arrow from 1 to 2 and pulses its pair only.
    t.r.start_of_game(t.g);
    EXPECT_EQ(t.f.change_arrow_value, 2);
    // Arrow value v pulses lamps 65+2v and 66+2v: v = 2 gives 69-70 here, v = 1 gives 67-68 after
    // the slingshot below, v = 3 gives 71-72 at the end of a ball.
    EXPECT_EQ(lamp_states(t, 67, 74), "dd00dddd");
    EXPECT_EQ(t.lamp(69), kPulseStart);
}

// The ball sits on colour F2 every frame. Frame 1 plays sound 7 at 11000, lights lamp 1 and sets
// the timer to 49. The award comes in frame 5 and the eject in frame 49.
TEST(HeskettSinkHole, AwardInContactFrameFiveEjectInFortyNine) {
    Heskett t;
    auto b = bench_ball(60, 200, 40, 90);
    std::string award_frame, eject_frame;
    for (int frame = 1; frame <= 60; ++frame) {
        const uint8_t lit_before = t.f.bumpers_lit;
        t.frame(b, 0xF2);
        if (frame == 1) {
            EXPECT_EQ(t.g.sound_now, 7);
            EXPECT_EQ(t.g.sample_rate, 11000);
            EXPECT_EQ(t.lamp(1), kLit);
            EXPECT_EQ(t.r.kickout_timer.value, 49);
        }
        // Frame numbers are appended, not stored, so a second award or eject would make the string
        // longer than the one expected number.
        if (!lit_before && t.f.bumpers_lit) award_frame += std::to_string(frame);
        // The eject moves the ball to (150, 44), so that position marks the frame it happens in.
        if (b.override && b.x == 150 && b.y == 44) {
            eject_frame += std::to_string(frame);
            EXPECT_EQ(b.vx, -30);
            EXPECT_EQ(b.vy, 20);
            EXPECT_EQ(b.element_cooldown, 15);
            EXPECT_EQ(t.lamp(1), kUnlit);
            EXPECT_EQ(t.r.kickout_timer.value, 0);
            break;
        }
        // Held: no speed, looked at again next frame.
        EXPECT_TRUE(b.override);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.element_cooldown, 1);
        // Cleared each held frame, so the check after the loop sees only what the eject frame
        // asked for.
        t.g.sound_now = 0;
    }
    EXPECT_EQ(award_frame, "5");
    EXPECT_EQ(eject_frame, "49");
    EXPECT_EQ(t.g.sound_now, 0);  // the eject is silent
    // The award leaves lamps 2-5 at state 2.
    EXPECT_EQ(lamp_states(t, 2, 5), "2222");
    EXPECT_EQ(t.f.bumpers_lit, 1);
}

TEST(HeskettLetters, EachLetterPaysFiftyAndAllFivePayTenThousand) {
    Heskett t;
    // The sound is cleared before each hit, so the checks see that hit's sound alone.
    auto hit = [&](uint8_t colour) {
        auto b = bench_ball(100, 150);
        t.g.sound_now = 0;
        t.hit(b, colour);
        EXPECT_EQ(b.element_cooldown, 15);
    };
    hit(0xF4);
    EXPECT_EQ(t.score(), 50u);
    EXPECT_EQ(t.r.letter_flags[1], 1);
    // Letter colours F3-F7 map to flag k and lamp 75+k; F4 is flag 1 and lamp 76.
    EXPECT_EQ(t.lamp(76), kPulseStart);
    EXPECT_EQ(t.g.sound_now, 7);
    EXPECT_EQ(t.g.sample_rate, 24000);
    // The same letter again: 50 again, its pulse restarted, nothing completed.
    t.g.PlayerState.lamp_list()[76] = 44;
    hit(0xF4);
    EXPECT_EQ(t.score(), 100u);
    EXPECT_EQ(t.lamp(76), kPulseStart);
    // Four letters are now flagged, each at 50: 100 + 150 = 250. Lamps 75-78 pulse and 79 stays
    // dark.
    for (uint8_t c : {0xF3, 0xF5, 0xF6}) hit(c);
    EXPECT_EQ(t.score(), 250u);
    EXPECT_EQ(lamp_states(t, 75, 79), "0000d");  // 10 shows as its last digit
    // The fifth: 10,000 only, the flags and lamps cleared, no sound.
    hit(0xF7);
    // The fifth letter pays 10,000 without its own 50: 250 + 10,000 = 10,250.
    EXPECT_EQ(t.score(), 10250u);
    EXPECT_EQ(t.g.sound_now, 0);
    for (uint8_t f : t.r.letter_flags) EXPECT_EQ(f, 0);
    EXPECT_EQ(lamp_states(t, 75, 79), "ddddd");
}

// The first hit sets level 1 and pays 50; the second sets level 2 and pays 75; every later hit
// pays 100. Lamp 80 turns bright, then 81, and the next lamp pulses until 82.
TEST(HeskettStepTarget, FiftySeventyFiveThenHundredEveryTime) {
    Heskett t;
    const uint32_t paid[] = {50, 75, 100, 100, 100};
    const char* lamps[] = {"b0d", "bb0", "bb0", "bb0", "bb0"};  // 0: the pulse phase 10
    uint32_t total = 0;
    for (int i = 0; i < 5; ++i) {
        auto b = bench_ball(200, 150);
        t.hit(b, 0xF8);
        total += paid[i];
        EXPECT_EQ(t.score(), total) << i;
        EXPECT_EQ(lamp_states(t, 80, 82), lamps[i]) << i;
        EXPECT_EQ(t.f.step_level, i == 0 ? 1 : 2);
        EXPECT_EQ(t.g.sound_now, 7);
        EXPECT_EQ(t.g.sample_rate, 5000);
        EXPECT_EQ(b.element_cooldown, 15);
    }
}

TEST(HeskettChangeArrow, PaysItsValueAndTheSlingshotsAdvanceIt) {
    for (uint8_t value : {1, 2, 3, 4}) {
        Heskett t;
        t.f.change_arrow_value = value;
        auto b = bench_ball(150, 200);
        t.hit(b, 0xF9);
        // The arrow pays 100 times its value: 100 for 1, up to 400 for 4.
        EXPECT_EQ(t.score(), 100u * value);
        EXPECT_EQ(b.element_cooldown, 15);
        // The arrow's sound is the rising sweep with replay word 7, not a sample from sound_now.
        EXPECT_NE(t.g.pitch_sweep_counter[engine::kRisingSweep], 0);
        EXPECT_EQ(t.g.sample_rate, 10000);
        EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingReplay], 7);
        EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingFinal], 0);
    }
    // A slingshot advances 4 to 1, scores nothing; the next arrow shot pays the new value.
    Heskett t;
    t.f.change_arrow_value = 4;
    t.g.BallSlot.x[0] = 200;
    t.g.BallSlot.y[0] = 330;
    // Colour D1 at (200, 330) lies in the lower right, so position makes it a slingshot.
    heskett_bumper_contact(t.g, 0, 0xD1);
    EXPECT_EQ(t.f.change_arrow_value, 1);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(lamp_states(t, 67, 74), "00dddddd");
    // The slingshot hit leaves an element cooldown on the game; clearing it lets the following
    // arrow shot be handed on.
    t.g.element_cooldown = 0;
    auto b = bench_ball(150, 200);
    t.hit(b, 0xF9);
    EXPECT_EQ(t.score(), 100u);
}

TEST(HeskettSmallElements, TwoLampTargetOutlanesAndDeflector) {
    {
        Heskett t;
        auto b = bench_ball(250, 150);
        t.hit(b, 0xFA);
        // The two-lamp target only sets its flag and lamps 6-7; it scores nothing.
        EXPECT_EQ(t.f.two_lamp_flag, 1);
        EXPECT_EQ(lamp_states(t, 6, 7), "22");
        EXPECT_EQ(t.score(), 0u);
        EXPECT_EQ(t.g.sound_now, 7);
        EXPECT_EQ(t.g.sample_rate, 4000);
        EXPECT_EQ(b.element_cooldown, 15);
    }
    for (uint8_t c : {0xFB, 0xFC}) {
        Heskett t;
        auto b = bench_ball(10, 330);
        t.hit(b, c);
        // Each outlane pays 1000 with the falling sweep.
        EXPECT_EQ(t.score(), 1000u);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_NE(t.g.pitch_sweep_counter[engine::kFallingSweep], 0);
        EXPECT_EQ(t.g.sample_rate, 8000);
        EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kFallingReplay], 7);
    }
    struct Case {
        int16_t vx;
        bool turned;
    };
    for (uint8_t c : {0xFD, 0xFE})
        for (Case k : {Case{40, true}, Case{0, true}, Case{-40, false}}) {
            Heskett t;
            auto b = bench_ball(100, 100, k.vx, -200);
            t.hit(b, c);
            EXPECT_EQ(bool(b.override), k.turned) << k.vx;
            EXPECT_EQ(b.element_cooldown, 3);
            if (k.turned) {
                EXPECT_EQ(b.vx, -k.vx);
                EXPECT_EQ(b.x, 99);
            }
        }
}

TEST(HeskettRamp, EntryAndExitByLevelAndTheScannedBallsOwnSlot) {
    {
        Heskett t;
        auto b = bench_ball(40, 150, 0, -300);
        t.g.tilted = 1;  // the entry is handed on while tilted too
        t.hit(b, 0xF0);
        // The entry lifts the ball to level 1 and holds off the next handling for one frame.
        EXPECT_EQ(b.level, 1);
        EXPECT_EQ(b.element_cooldown, 1);
        // On the upper level only the exit is handed on.
        auto other = bench_ball(40, 150, 0, -300, 1);
        t.g.tilted = 0;
        t.hit(other, 0xF2);
        // Timer and cooldown both untouched: the sink hole was not handled on level 1.
        EXPECT_EQ(t.r.kickout_timer.value, 0);
        EXPECT_EQ(other.element_cooldown, 0);
    }
    struct Case {
        uint8_t level;
        int16_t y;
        uint8_t level_after, cooldown;
        bool stopped;
    };
    // The exit colour F1 leaves a level-0 ball alone. A level-1 ball is put on level 0, and
    // stopped only at y >= 200: y 199 keeps its speed, y 200 loses it.
    for (Case k : {Case{0, 250, 0, 0, false}, Case{1, 199, 0, 1, false}, Case{1, 200, 0, 1, true}}) {
        Heskett t;
        engine::BallSlotBlock& s = t.g.BallSlot;
        // The scanned ball is in slot 1; ball 0 elsewhere keeps its speed.
        for (int i = 0; i < 2; ++i) {
            s.active[i] = 1;
            s.vx[i] = 50;
            s.vy[i] = 120;
        }
        s.x[0] = 200, s.y[0] = 300;
        s.x[1] = 30, s.y[1] = k.y;
        s.level[1] = k.level;
        rztest::ScanBall b = bench_ball(30, k.y, 50, 120, k.level);
        // The rules act on slot 1, the scanned one. Slot 0's unchanged speed shows they do not
        // fall back to slot 0.
        t.g.scan_slot = 1;
        rztest::call_for_ball(t.g, b, [&] { engine::dispatch_element(t.g, 0xF1); });
        EXPECT_EQ(b.level, k.level_after) << k.y;
        EXPECT_EQ(b.element_cooldown, k.cooldown) << k.y;
        EXPECT_FALSE(b.override);
        EXPECT_EQ(s.vx[1] == 0 && s.vy[1] == 0, k.stopped) << k.y;
        EXPECT_EQ(s.vx[0], 50);
        EXPECT_EQ(s.vy[0], 120);
    }
}

TEST(HeskettBumperHook, BumpersSlingshotsTiltAndTheCooldownGate) {
    struct Case {
        int x, y;
        uint8_t bumpers_lit;
        uint32_t score;
        int flashed;  // 0: none
    };
    // All cases touch colour D0, so position decides. Up to row 275 is a bumper, paying 100 only
    // while bumpers are lit. Row 276 left of x 140 flashes slingshot lamp 8; x 140 and right
    // flashes lamp 9. Slingshots pay nothing and advance the arrow from 1 to 2.
    for (Case k : {Case{100, 100, 1, 100, 0}, Case{100, 275, 0, 0, 0}, Case{100, 275, 1, 100, 0},
                   Case{139, 276, 1, 0, 8}, Case{140, 330, 0, 0, 9}}) {
        Heskett t;
        t.f.bumpers_lit = k.bumpers_lit;
        // The expected bumper kick below equals this tuning value.
        t.g.TuningParams[2] = 6;
        t.g.BallSlot.x[0] = int16_t(k.x);
        t.g.BallSlot.y[0] = int16_t(k.y);
        ASSERT_TRUE(t.r.bumper_hook_ready(t.g));
        t.r.bumper_contact(t.g, 0, 0xD0);
        EXPECT_EQ(t.score(), k.score) << k.y;
        // Four frames of element cooldown follow every untilted contact, bumper or slingshot.
        EXPECT_EQ(t.g.element_cooldown, 4);
        EXPECT_EQ(t.g.bumper_kick, 6);
        EXPECT_EQ(t.g.bumper_cooldown, 0);
        // The gate both ways: the hook waits for the element cooldown, which also keeps the
        // elements from being handed on.
        EXPECT_FALSE(t.r.bumper_hook_ready(t.g));
        auto b = bench_ball(100, 150);
        b.element_cooldown = t.g.element_cooldown;
        // The step target is refused during the cooldown, so its level stays 0.
        t.frame(b, 0xF8);
        EXPECT_EQ(t.f.step_level, 0);
        if (k.flashed) {
            EXPECT_EQ(t.g.LampFlashSlots[0].lamp, k.flashed);
            // A flashed lamp gets four counts and reads unlit while it flashes.
            EXPECT_EQ(t.g.LampFlashSlots[0].count, 4);
            EXPECT_EQ(t.lamp(k.flashed), kUnlit);
            EXPECT_EQ(t.f.change_arrow_value, 2);
            EXPECT_EQ(t.r.slingshot_hits, 1u);
        } else {
            EXPECT_EQ(t.g.score_changed, 1);
            EXPECT_EQ(t.g.LampFlashSlots[0].lamp, 0);
            EXPECT_EQ(t.f.change_arrow_value, 1);
            EXPECT_EQ(t.r.bumper_hits, 1u);
        }
    }
    // Tilted: nothing, not even the cooldown.
    Heskett t;
    t.g.tilted = 1;
    t.f.bumpers_lit = 1;
    t.g.BallSlot.y[0] = 100;
    t.r.bumper_contact(t.g, 0, 0xD1);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.g.element_cooldown, 0);
    EXPECT_EQ(t.g.bumper_kick, 0);
    // An element's cooldown closes the gate too.
    t.g.element_cooldown = 15;
    EXPECT_FALSE(t.r.bumper_hook_ready(t.g));
}

}  // namespace

namespace {

// The hook as the physics step calls it: sample 0 after every call, also while tilted; a
// bumper hit blocks the hook and the elements for four frames.
TEST(HeskettBumperHook, ThePhysicsCallsItThroughTheElementCooldown) {
    struct Case {
        uint8_t tilted, cooldown;
        bool called;
        uint16_t sound;
    };
    // Untilted and tilted calls both leave sound_request at 0; only the untilted one scores. With
    // a cooldown of 1 the hook is not called, and sound_request stays at 0xFFFF.
    for (Case c : {Case{0, 0, true, 0}, Case{1, 0, true, 0}, Case{0, 1, false, 0xFFFF}}) {
        rztest::PhysicsRun r(definition());
        engine::Game& g = *r.g;
        fields(g).bumpers_lit = 1;
        g.tilted = c.tilted;
        g.element_cooldown = c.cooldown;
        // Colour D1 at row 113 lies above row 276, so the hook pays it as a bumper, not a
        // slingshot.
        r.paint_row(113, 0, 319, 0xD1);
        r.ball(0, 100, 100, 0, 0);
        engine::physics_step(g);
        EXPECT_EQ(g.sound_request, c.sound) << int(c.tilted) << int(c.cooldown);
        EXPECT_EQ(rules_of(g).bumper_hits, c.called && !c.tilted ? 1u : 0u);
        EXPECT_EQ(g.PlayerState.score(), c.called && !c.tilted ? 100u : 0u);
        // A paying hit sets the four-frame cooldown; otherwise the cooldown keeps the value it was
        // given.
        EXPECT_EQ(g.element_cooldown, c.called && !c.tilted ? 4 : c.cooldown);
    }
}

}  // namespace

namespace {

// In a demo every message is "\x02DEMO" at 57600, large: the glyph 02h lies outside the font
// and is drawn blank with its advance, so the dots begin with the "D" one advance in.
TEST(HeskettDemo, EveryMessageIsDemoAndItsDotsStartAfterTheBlankGlyph) {
    Heskett t('D');
    // Whatever text and position are asked for, a demo shows its own message.
    display::show_dmd_message(t.g, "SOMETHING ELSE", 0x640, 1, display::kMedium);
    EXPECT_EQ(t.g.message_text, "\x02" "DEMO");
    const display::DotListBlock& d = t.g.DotList;
    ASSERT_NE(d.offsets[0], display::DotListBlock::kEnd);
    uint16_t first = 0xFFFF;
    // Entries are read up to the end mark and removed ones are skipped, so `first` is the lowest
    // drawn dot offset.
    for (size_t i = 0; i < d.offsets.size() && d.offsets[i] != display::DotListBlock::kEnd; ++i)
        if (d.offsets[i] != display::DotListBlock::kRemoved) first = std::min(first, d.offsets[i]);
    EXPECT_EQ(first, 57600 + 121 + 16);
}

}  // namespace
