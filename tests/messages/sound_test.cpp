// Sound effects: the driver calls of a play, the queue of one request with its gap, the
// pitch sweeps and the PC-speaker lists.
#include <gtest/gtest.h>

#include "engine/driver.h"
#include "engine/sound.h"
#include "fixture.h"
#include "tables/braskett/braskett.h"
#include "tables/grellin/grellin.h"
#include "tables/plombar/plombar.h"

namespace {

using engine::Game;
using msgtest::Program;

struct SoundFixture : ::testing::Test {
    Program p{tables::plombar::definition()};
    Game& g = p.g;
    rztest::FakeDriver& driver = p.run.driver;
    uint8_t next_voice = 0;

    void SetUp() override {
        driver.on_call = [this](plat::Regs& r) {
            if (r.bx() == engine::driver_fn::kPlaySample) r.set_al(next_voice++);
        };
    }
    // The samples played so far, as the driver saw them (function 0Ch).
    std::vector<int> played() const {
        std::vector<int> out;
        for (const plat::Regs& r : driver.calls)
            if (r.bx() == engine::driver_fn::kPlaySample) out.push_back((r.cx() - rztest::kBankAt.off) / 96);
        return out;
    }
    // Runs the main loop's sound block for `n` frames; returns the frames (1-based) in
    // which something was played.
    std::vector<int> frames(int n) {
        std::vector<int> at;
        for (int f = 1; f <= n; ++f) {
            const size_t before = g.sounds_played.size();
            engine::main_loop_sound(g);
            if (g.sounds_played.size() != before) at.push_back(f);
        }
        return at;
    }
};

TEST_F(SoundFixture, APlayWritesTheRateAndVoiceAndUsesTheFourSlotsInTurn) {
    g.sample_rate = 12345;
    for (int i = 0; i < 5; ++i) engine::play_sound_effect(g, 0x0B);
    const plat::FarPtr record = rztest::kBankAt + 96 * 0x0B;
    EXPECT_EQ(p.run.m.rd16(record + 0x45), 12345);
    EXPECT_EQ(p.run.m.rd8(record + 0x33), 4);  // the voice of the fifth play
    EXPECT_EQ(g.EffectVoices[1], 4);
    // Slots 1, 2, 3, 0 hold voices 0-3; the fifth play reuses slot 1: stop voice 0 first.
    std::vector<uint16_t> functions;
    for (const plat::Regs& r : driver.calls) functions.push_back(r.bx());
    const std::vector<uint16_t> expected = {0x0C, 0x11, 0x0C, 0x11, 0x0C, 0x11, 0x0C, 0x11, 0x0F, 0x0C, 0x11};
    EXPECT_EQ(functions, expected);
    EXPECT_EQ(driver.calls[8].ax(), 0);
    EXPECT_EQ(g.sounds_played, std::vector<int>(5, 0x0B));
}

TEST_F(SoundFixture, StereoPositionFromTheEffectOrFromBallZero) {
    struct Case {
        uint16_t effect;
        int16_t ball_x;
        int16_t cx;
    } cases[] = {
        {0x0003, 300, 112}, {0x0003, 319, 112}, {0x0003, 19, -128}, {0x0003, 0, -128},
        {0x0003, 160, 0},   {0x0003, -1, 112},  {0x700D, 300, -16}, {0xF001, 0, 112},
    };
    for (const Case& c : cases) {
        driver.calls.clear();
        g.BallSlot.x[0] = c.ball_x;
        engine::play_sound_effect(g, c.effect);
        ASSERT_EQ(driver.calls.back().bx(), 0x11);
        EXPECT_EQ(int16_t(driver.calls.back().cx()), c.cx) << c.effect << " at x " << c.ball_x;
    }
}

TEST_F(SoundFixture, NothingPlaysWithEffectsOffOrWithoutASampleBlock) {
    g.sound_effects_on = 0;
    engine::play_sound_effect(g, 3);
    g.driver_present = 0;
    engine::play_sound_effect(g, 3);
    EXPECT_EQ(g.speaker_request, 0xFFFF);
    g.sound_effects_on = 1;
    g.driver_present = 1;
    g.sample_bank = plat::FarPtr(0, 0x400);
    engine::play_sound_effect(g, 3);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(g.sounds_played.empty());
}

TEST_F(SoundFixture, QueuedRequestsAreFiveFramesApart) {
    // The first request of the program plays at once.
    g.sound_request = 6;
    EXPECT_EQ(frames(1), std::vector<int>{1});
    // The next waits the 4 frames left of the gap, however long after it comes.
    EXPECT_TRUE(frames(50).empty());
    g.sound_request = 5;
    EXPECT_EQ(frames(6), std::vector<int>{5});
    // A request queued while the gap holds 3 plays 3 frames later.
    g.sound_request = 0;
    frames(1);
    EXPECT_EQ(g.sound_gap, 3);
    g.sound_request = 0;
    EXPECT_EQ(frames(5), std::vector<int>{4});
    // A flipper request comes with the gap at 0 and plays in its own frame.
    g.sound_request = 4;
    g.sound_gap = 0;
    EXPECT_EQ(frames(1), std::vector<int>{1});
    EXPECT_EQ(played(), (std::vector<int>{6, 5, 0, 4}));
}

TEST_F(SoundFixture, QueuedSoundsPlayAt11000AndKeepTheSweepRate) {
    g.sample_rate = 7000;
    g.sound_request = 9;
    frames(1);
    EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 9 + 0x45), 11000);
    EXPECT_EQ(g.sample_rate, 7000);
    g.sound_now = 0x0C;  // the immediate sound takes the current rate
    frames(1);
    EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 0x0C + 0x45), 7000);
    EXPECT_EQ(g.sound_now, 0);
}

TEST_F(SoundFixture, SweepsStepReplayAndEndWithTheirFinalSample) {
    // Fast rising from 20000: steps every 8 frames (counter AND 7 = 1), replaying sample
    // 0Dh at 22000 and 24000; at 26000 it ends, plays 0Fh once and clears that word.
    engine::start_sweep(g, engine::kRisingSweep, 20000, 0x0D, 0x0F);
    EXPECT_EQ(frames(24), (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(played(), (std::vector<int>{0x0D, 0x0D, 0x0F}));
    EXPECT_EQ(g.sample_rate, 11000);
    EXPECT_EQ(g.pitch_sweep_counter[engine::kRisingSweep], 0);
    EXPECT_EQ(g.pitch_sweep_words[engine::sweep_word::kRisingFinal], 0);

    // Started beyond its end, a sweep ends at its first step and plays its final sample.
    driver.calls.clear();
    engine::start_sweep(g, engine::kFallingSweep, 5000, 0x07, 0x0C);
    EXPECT_EQ(frames(20), std::vector<int>{2});  // counter AND 15 = 3
    EXPECT_EQ(played(), std::vector<int>{0x0C});

    // The double falling sweep plays its second sample at 22000 - rate.
    driver.calls.clear();
    engine::start_sweep(g, engine::kDoubleFallingSweep, 11000, 0x0A, 0x08);
    frames(2);
    EXPECT_EQ(played(), (std::vector<int>{0x0A, 0x08}));
    EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 0x0A + 0x45), 10000);
    EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 0x08 + 0x45), 12000);
    EXPECT_EQ(g.sample_rate, 10000);

    // Started from a rate above 17000 (the shared rate of a rising sweep), the second
    // sample plays at 5000 Hz at least, never at a negative rate.
    for (const auto& [start, second] : {std::pair{24000, 5000}, std::pair{18000, 5000}, std::pair{17000, 6000}}) {
        SCOPED_TRACE(start);
        driver.calls.clear();
        engine::start_sweep(g, engine::kDoubleFallingSweep, uint16_t(start), 0x0A, 0x08);
        frames(2);
        EXPECT_EQ(played(), (std::vector<int>{0x0A, 0x08}));
        EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 0x0A + 0x45), start - 1000);
        EXPECT_EQ(p.run.m.rd16(rztest::kBankAt + 96 * 0x08 + 0x45), second);
        g.pitch_sweep_counter[engine::kDoubleFallingSweep] = 0;
    }
}

TEST(Sound, QueueRulesOfTheTables) {
    struct Case {
        const engine::TableDef& (*def)();
        engine::SweepPlace running;
        bool sound_now_waiting;
        uint16_t request;
        bool played;
    } cases[] = {
        {tables::plombar::definition, engine::kRisingSweep, false, 9, false},
        {tables::plombar::definition, engine::kDoubleFallingSweep, false, 9, false},
        {tables::plombar::definition, engine::kFallingSweep, false, 4, false},
        {tables::plombar::definition, engine::kFallingSweep, false, 9, true},
        {tables::plombar::definition, engine::kSlowRisingSweep, false, 4, true},
        {tables::grellin::definition, engine::kSlowRisingSweep, false, 9, false},
        {tables::grellin::definition, engine::kFallingSweep, false, 4, false},
        {tables::braskett::definition, engine::kSlowRisingSweep, false, 4, true},
        {tables::braskett::definition, engine::kRisingSweep, false, 4, false},
        {tables::braskett::definition, engine::kSlowRisingSweep, true, 9, false},
    };
    for (const Case& c : cases) {
        Program p(c.def());
        p.g.pitch_sweep_counter[c.running] = 100;
        p.g.sound_request = c.request;
        if (c.sound_now_waiting) p.g.sound_now = 2;
        engine::main_loop_sound(p.g);
        const bool request_played = !p.g.sounds_played.empty() && p.g.sounds_played.front() == c.request;
        EXPECT_EQ(request_played, c.played) << p.g.table.name << " sweep " << int(c.running) << " request " << c.request;
        // Played or dropped, the request is gone and the gap restarts.
        EXPECT_EQ(p.g.sound_request, 0xFFFF);
        EXPECT_EQ(p.g.sound_gap, 4);
    }
}

TEST(Sound, WithoutTheDriverEffectsGoToTheSpeaker) {
    Program p(tables::plombar::definition());
    Game& g = p.g;
    g.driver_present = 0;
    // A sweep replays nothing on the speaker, only its final sample.
    engine::start_sweep(g, engine::kRisingSweep, 25000, 0x0D, 0x04);
    for (int f = 0; f < 8; ++f) engine::main_loop_sound(g);
    EXPECT_EQ(g.sounds_played, std::vector<int>{4});
    EXPECT_EQ(g.speaker_request, 4);
    EXPECT_TRUE(p.run.driver.calls.empty());

    // Effect 4's list: four notes, one a tick, then the speaker goes off in the fifth tick.
    const std::vector<uint32_t> expected = {8000, 9000, 8000, 9000};
    std::vector<uint32_t> notes;
    for (int tick = 0; tick < 5; ++tick) {
        engine::speaker_tick(g);
        if (p.run.m.port61() & 3) notes.push_back(p.run.m.pit(2).reload);
        if (tick == 1) engine::play_sound_effect(g, 0);  // waits for the list to end
        if (tick == 2) engine::play_sound_effect(g, 1);  // and replaces the waiting one
    }
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(p.run.m.port61() & 3, 0);
    EXPECT_EQ(g.speaker_playing, 0);
    engine::speaker_tick(g);
    EXPECT_EQ(p.run.m.pit(2).reload, 120u);  // effect 1's first note
    EXPECT_EQ(p.run.m.pit(2).mode, 3);
}

// The speaker's place in its lists is a named variable like any other: whatever a script
// sets it and the playing flag to, the player reads only its own lists and ends at the end
// mark (past the lists counts as the end).
TEST(Sound, AnySpeakerStateSetByNameStaysInsideTheLists) {
    Program p(tables::plombar::definition());
    Game& g = p.g;
    g.driver_present = 0;
    ASSERT_NE(g.vars.find("speaker_note"), nullptr);
    // Effect 4 starts at the flipper notes; a place inside a list plays on from there.
    const uint16_t flipper = uint16_t(engine::speaker_note_list(4) - engine::speaker_note_list(0));
    struct Case {
        int64_t note;
        std::vector<uint32_t> heard;
    };
    const Case cases[] = {{flipper, {8000, 9000, 8000, 9000}},
                          {flipper + 2, {8000, 9000}},
                          {flipper + 4, {}},
                          {0x7FFF, {}},
                          {0xFFFF, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_TRUE(g.vars.set("speaker_playing", 1));
        ASSERT_TRUE(g.vars.set("speaker_note", c.note));
        std::vector<uint32_t> heard;
        for (int tick = 0; tick < 6; ++tick) {
            engine::speaker_tick(g);
            if (g.speaker_playing) heard.push_back(p.run.m.pit(2).reload);
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(g.speaker_playing, 0);
        EXPECT_EQ(p.run.m.port61() & 3, 0);
    }
    // A request beyond the 25 lists stays silent.
    g.speaker_request = 25;
    engine::speaker_tick(g);
    EXPECT_EQ(g.speaker_playing, 0);
    EXPECT_EQ(g.speaker_request, 0xFFFF);
}

TEST(Sound, SpeakerListsHaveTheirLengthsAndEffectFiveIsTheTailOfThree) {
    const size_t lengths[] = {10, 5, 66, 24, 4, 21, 12, 64, 84, 44, 12, 33, 28, 21, 28, 26, 16, 10, 8, 112, 2, 4, 4, 7, 9};
    for (uint8_t e = 0; e < 25; ++e) {
        const uint16_t* l = engine::speaker_note_list(e);
        size_t n = 0;
        while (l[n] != 0xFFFF) {
            EXPECT_NE(l[n], 0) << "effect " << int(e);
            ++n;
        }
        EXPECT_EQ(n, lengths[e]) << "effect " << int(e);
    }
    EXPECT_EQ(engine::speaker_note_list(5), engine::speaker_note_list(3) + 3);
    EXPECT_EQ(engine::speaker_note_list(0)[9], 4305);
    EXPECT_EQ(engine::speaker_note_list(25), nullptr);
}

}  // namespace
