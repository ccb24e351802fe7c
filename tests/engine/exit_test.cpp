// Start-up refusal, the quit prompt and the exit path, observed through the machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/timing.h"
#include "support.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/plombar/plombar.h"
#include "tables/zirawen/zirawen.h"

namespace {

using plat::FarPtr;
using rztest::kBankAt;
using rztest::kDriverAt;
using rztest::launcher_tail;
using rztest::TableRun;
namespace scan = engine::scan;

constexpr uint64_t kPlay = 250;  // a frame when play has begun (after the intro)

std::vector<uint8_t> bank_bytes(plat::Machine& m, size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = m.rd8(kBankAt + uint16_t(i));
    return out;
}

std::vector<uint8_t> result_block(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4) {
    std::vector<uint8_t> out = {'S', 'C'};
    for (uint32_t s : {s1, s2, s3, s4})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s >> (8 * i)));
    return out;
}

TEST(Exit, QuitDuringPlayRestoresTheMachineInOrderAndWritesTheScores) {
    TableRun run(tables::plombar::definition(), launcher_tail('2', kDriverAt, kBankAt, '3', '1', '3'));
    rztest::FakeDriver& driver = run.driver;
    const FarPtr bios_timer = run.m.vector(8), bios_keyboard = run.m.vector(9);
    engine::Game& g = *run.g;
    struct AtShutdown {
        uint8_t video_mode, menu_timing;
        FarPtr timer, keyboard;
    } at_shutdown{};
    driver.on_call = [&](plat::Regs& r) {
        if (r.bx() == 0x1C)
            at_shutdown = {run.m.bios_get_video_mode(), g.menu_timing, run.m.vector(8), run.m.vector(9)};
    };
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        if (frame == kPlay) {
            g.PlayerState.set_score(1234);  // player 1 plays
            g.PlayerSaveAreas[1].set_score(0x0A0B0C0D);
        }
    };
    run.key_at(kPlay + 2, scan::kEsc);
    run.key_at(kPlay + 6, scan::kY);

    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(g.message_text, "QUIT? [Y/N]");
    // The driver: music on at start-up, shut down at the exit, nothing else.
    ASSERT_EQ(driver.calls.size(), 2u);
    EXPECT_EQ(driver.calls[0].bx(), 0x0A);
    EXPECT_EQ(driver.calls[1].bx(), 0x1C);
    // At the driver's shutdown the fade is done and nothing else has been restored yet.
    EXPECT_EQ(at_shutdown.video_mode, 0x13);
    EXPECT_EQ(at_shutdown.menu_timing, 0);
    EXPECT_EQ(at_shutdown.timer, g.timer_interrupt_address);
    EXPECT_EQ(at_shutdown.keyboard, g.key_interrupt_address);
    for (uint8_t v : g.current_palette) EXPECT_LE(v, 2);
    // Then the video mode, the vectors and the timer.
    EXPECT_EQ(run.m.bios_get_video_mode(), 0x03);
    EXPECT_EQ(run.m.vector(9), bios_keyboard);
    EXPECT_EQ(run.m.vector(8), bios_timer);
    EXPECT_EQ(run.m.pit(0).mode, 3);
    EXPECT_EQ(run.m.pit(0).reload, 65536u);
    EXPECT_EQ(bank_bytes(run.m, 18), result_block(1234, 0x0A0B0C0D, 0, 0));
}

TEST(Exit, HostQuitBeforeAnyLaunchWritesZeros) {
    TableRun run(tables::plombar::definition(), launcher_tail('4', kDriverAt, kBankAt));
    for (uint16_t i = 0; i < 18; ++i) run.m.wr8(kBankAt + i, 0xEE);
    run.host.each_frame = [](plat::Machine& m, uint64_t frame) {
        if (frame == 100) m.request_quit();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_LT(run.g->intro_frame, 182);  // it left from the intro
    EXPECT_EQ(bank_bytes(run.m, 18), result_block(0, 0, 0, 0));
    EXPECT_EQ(run.m.bios_get_video_mode(), 0x03);
}

TEST(Exit, WithoutValidAddressesNoDriverCallAndNoResults) {
    std::string tail = launcher_tail('1', kDriverAt, kBankAt, '3', '1', '3');
    tail[2 + 13] = '@';  // in the sample block's address
    TableRun run(tables::plombar::definition(), tail);
    rztest::FakeDriver& driver = run.driver;
    for (uint16_t i = 0; i < 18; ++i) run.m.wr8(kBankAt + i, 0xEE);
    run.host.each_frame = [](plat::Machine& m, uint64_t frame) {
        if (frame == kPlay) m.request_quit();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_NE(run.host.printed.find("Music not connected"), std::string::npos);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(bank_bytes(run.m, 18), std::vector<uint8_t>(18, 0xEE));
}

TEST(Exit, RefusalChangesNothing) {
    TableRun run(tables::plombar::definition(), " 1 by hand");
    const FarPtr timer = run.m.vector(8), keyboard = run.m.vector(9);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.host.printed, "This can only be run through RIZUROV.EXE\r\n");
    EXPECT_EQ(run.m.bios_get_video_mode(), 0x03);
    EXPECT_EQ(run.m.vector(8), timer);
    EXPECT_EQ(run.m.vector(9), keyboard);
    EXPECT_EQ(run.m.frame(), 0u);
}

TEST(Exit, AnyKeyEndsADemoWithoutThePrompt) {
    TableRun run(tables::zirawen::definition(), launcher_tail('D', kDriverAt, kBankAt));
    run.key_at(kPlay, 0x1E);  // A
    EXPECT_EQ(run.run(), 0);
    EXPECT_LT(run.m.frame(), kPlay + 25);  // the fade only
    EXPECT_TRUE(run.g->message_text.empty());  // no start prompt, no quit prompt in a demo
    EXPECT_EQ(bank_bytes(run.m, 2), (std::vector<uint8_t>{'S', 'C'}));
}

TEST(Exit, NoTimerOptionLeavesTheTimerAlone) {
    TableRun run(tables::plombar::definition(), launcher_tail('1', kDriverAt, kBankAt, '3', '1', '4'));
    const FarPtr timer = run.m.vector(8);
    run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
        if (frame == 50) {
            EXPECT_EQ(m.vector(8), timer);
        }
        if (frame == kPlay) m.request_quit();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.g->intro_frame, 182);
    EXPECT_EQ(run.m.pit(0).reload, 65536u);
}

// The quit prompt's keys.
struct PromptCase {
    const char* what;
    const engine::TableDef& (*def)();
    std::vector<uint8_t> keys;  // from the Esc that opens the prompt, three frames apart
    bool exits_at_keys;         // the keys end the program (else the host quits later)
    std::array<uint16_t, 3> first_tuning;  // TuningParams 0-2 at the end
};

TEST(QuitPrompt, Keys) {
    const PromptCase cases[] = {
        {"N goes back to play", tables::plombar::definition, {scan::kEsc, scan::kN}, false, {17, 17, 5}},
        {"Y exits", tables::plombar::definition, {scan::kEsc, scan::kY}, true, {17, 17, 5}},
        {"Z exits", tables::grellin::definition, {scan::kEsc, scan::kZ}, true, {17, 17, 5}},
        {"tuning entry returns to play", tables::plombar::definition,
         {scan::kEsc, scan::kF1, 0x02, 0x03, 0x0B, 0x0B, 0x0A, scan::kEsc}, false, {12, 0, 5}},
        {"tuning entry stays in the prompt", tables::zirawen::definition,
         {scan::kEsc, scan::kF1, 0x0A, 0x0B, scan::kEsc, scan::kY}, true, {90, 17, 9}},
        {"F1 then Esc changes nothing", tables::plombar::definition,
         {scan::kEsc, scan::kF1, scan::kEsc}, false, {17, 17, 5}},
        {"half a value is dropped", tables::plombar::definition,
         {scan::kEsc, scan::kF1, 0x04, scan::kEsc}, false, {17, 17, 5}},
        {"heskett has no F1 at the prompt", tables::heskett::definition,
         {scan::kEsc, scan::kF1, 0x02, 0x03, scan::kN}, false, {16, 16, 6}},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableRun run(c.def(), launcher_tail('1', kDriverAt, kBankAt));
        uint64_t frame = kPlay;
        for (uint8_t k : c.keys) {
            run.key_at(frame, k);
            frame += 3;
        }
        const uint64_t quit_at = frame + 20;
        run.host.each_frame = [&](plat::Machine& m, uint64_t f) {
            if (f == quit_at) m.request_quit();
        };
        EXPECT_EQ(run.run(), 0);
        EXPECT_EQ(run.m.frame() < quit_at, c.exits_at_keys) << "left at frame " << run.m.frame();
        for (size_t i = 0; i < c.first_tuning.size(); ++i) EXPECT_EQ(run.g->TuningParams[i], c.first_tuning[i]);
    }
}

// A key pressed and released between two frames (the host sees both in one poll) is seen
// down for a frame: a flipper key moves the flipper, Esc opens the quit prompt and Y leaves.
TEST(QuitPrompt, KeysTappedWithinOneFrameAreSeen) {
    TableRun run(tables::plombar::definition(), launcher_tail('1', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    auto tap = [](plat::Machine& m, uint8_t code) {
        m.queue_key_bytes(plat::KeyBytes{1, {code, 0}});
        m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(code | 0x80), 0}});
    };
    constexpr uint8_t kLeftShift = 0x2A;
    constexpr uint64_t kGiveUp = kPlay + 100;
    uint16_t highest_flipper = 99;  // the flipper's angle counts down as it rises
    run.host.each_frame = [&](plat::Machine& m, uint64_t f) {
        if (f == kPlay) tap(m, kLeftShift);
        if (f > kPlay && f <= kPlay + 10) highest_flipper = std::min(highest_flipper, g.flipper_angle[0]);
        if (f == kPlay + 20) tap(m, scan::kEsc);
        if (f == kPlay + 26) tap(m, scan::kY);
        if (f == kGiveUp) m.request_quit();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_LT(highest_flipper, 9);
    EXPECT_EQ(g.message_text, "QUIT? [Y/N]");
    EXPECT_LT(run.m.frame(), kGiveUp) << "Y did not end the prompt";
}

TEST(QuitPrompt, DigitKeepsTheHighByte) {
    TableRun run(tables::plombar::definition(), launcher_tail('1', kDriverAt, kBankAt));
    run.g->TuningParams[0] = 0x0300;
    uint64_t frame = kPlay;
    for (uint8_t k : {scan::kEsc, scan::kF1, uint8_t(0x05), uint8_t(0x02), scan::kEsc}) {
        run.key_at(frame, k);
        frame += 3;
    }
    run.host.each_frame = [&](plat::Machine& m, uint64_t f) {
        if (f == frame + 10) m.request_quit();
    };
    run.run();
    EXPECT_EQ(run.g->TuningParams[0], 0x0300 + 41);
}

// HESKETT opens the tuning entry with F1 during play: the Esc that ends it goes back to play
// (not to the quit prompt), and a divisor entered as 00 counts as 1 in the physics.
TEST(PlayTuningEntry, F1DuringPlayEntersValuesAndPlayGoesOn) {
    TableRun run(tables::heskett::definition(), launcher_tail('1', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    uint64_t frame = kPlay;
    for (uint8_t k : {scan::kF1, uint8_t(0x0B), uint8_t(0x0B), uint8_t(0x0B), uint8_t(0x0B), uint8_t(0x03),
                      uint8_t(0x04), scan::kEsc}) {
        run.key_at(frame, k);
        frame += 3;
    }
    const uint64_t entry_end = frame;
    std::string shown_during, shown_after;
    uint64_t moved_frames = 0;
    run.host.each_frame = [&](plat::Machine& m, uint64_t f) {
        if (f == kPlay + 4) shown_during = g.message_text + "@" + std::to_string(g.message_start);
        if (f == entry_end + 6) {
            shown_after = g.message_text;
            // A fast ball against the left wall and down the table: the zero divisors bounce it.
            g.BallSlot.active[0] = 1;
            g.BallSlot.x[0] = 20;
            g.BallSlot.y[0] = 150;
            g.BallSlot.vx[0] = -400;
            g.BallSlot.vy[0] = 300;
        }
        if (f > entry_end + 6 && g.BallSlot.active[0]) ++moved_frames;
        if (f == entry_end + 120) m.request_quit();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(shown_during, "ENTER PARAMS THEN PRESS ESC@" + std::to_string(0xC800));
    EXPECT_NE(shown_after, "QUIT? [Y/N]");
    EXPECT_GE(run.m.frame(), entry_end + 120);  // Esc did not open the prompt and exit
    EXPECT_EQ(g.TuningParams[0], 0);
    EXPECT_EQ(g.TuningParams[1], 0);
    EXPECT_EQ(g.TuningParams[2], 23);
    EXPECT_EQ(g.TuningParams[3], 2);  // Esc ended the entry here
    EXPECT_GT(moved_frames, 10u);
}

TEST(QuitPrompt, FirstSeriesBPutsABallIntoSlotOne) {
    TableRun run(tables::grellin::definition(), launcher_tail('1', kDriverAt, kBankAt));
    run.key_at(kPlay, scan::kEsc);
    run.key_at(kPlay + 3, scan::kB);
    run.key_at(kPlay + 6, scan::kY);
    EXPECT_EQ(run.run(), 0);
    const engine::BallSlotBlock& b = run.g->BallSlot;
    EXPECT_EQ(b.active[1], 1);
    EXPECT_EQ(b.x[1], 100);
    EXPECT_EQ(b.y[1], 210);
    EXPECT_EQ(b.vx[1], -40);
    EXPECT_EQ(b.vy[1], 0);
}

}  // namespace
