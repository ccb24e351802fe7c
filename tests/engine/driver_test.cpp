// The calls into the resident sound driver.
#include <gtest/gtest.h>

#include "engine/driver.h"
#include "support.h"
#include "tables/plombar/plombar.h"

namespace {

using plat::FarPtr;

// A plombar run with valid driver and bank addresses; SetUp reads the command line so that the
// driver fields are set before any call.
struct DriverFixture : ::testing::Test {
    rztest::TableRun run{tables::plombar::definition(),
                         rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt)};
    rztest::FakeDriver& driver = run.driver;
    engine::Game& g = *run.g;
    void SetUp() override { engine::read_command_line(g); }
};

TEST_F(DriverFixture, PlaySamplePassesTheRecordWithFixedRegistersAndKeepsDsSiDi) {
    // The fake driver overwrites DS, ESI and EDI and answers 5 in AL, to show what comes back to
    // the caller.
    driver.on_call = [](plat::Regs& r) {
        r.ds = 0x1111;
        r.esi = 0x2222;
        r.edi = 0x3333;
        r.set_al(5);
    };
    // A record 288 bytes (96 × 3) into the sample bank.
    const FarPtr record = rztest::kBankAt + 96 * 3;
    EXPECT_EQ(engine::driver_play_sample(g, record), 5);
    ASSERT_EQ(driver.calls.size(), 1u);
    const plat::Regs& r = driver.calls[0];
    // Function 0Ch gets the record twice, as a dword in ECX and as ES:DI, with EAX 0 and DX 1.
    EXPECT_EQ(r.bx(), 0x0C);
    EXPECT_EQ(r.eax, 0u);
    EXPECT_EQ(r.dx(), 1);
    EXPECT_EQ(r.ecx, record.as_dword());
    EXPECT_EQ(r.es, record.seg);
    EXPECT_EQ(r.di(), record.off);

    // The thunk restores DS, SI and DI whatever the driver left there.
    plat::Regs caller;
    caller.ebx = 0x0C;
    caller.eax = 0x12345678;
    caller.edx = 0xFFFF;
    caller.ds = 0x4444;
    caller.esi = 0x55;
    caller.es = record.seg;
    caller.edi = record.off;
    // The caller sets EAX and EDX to other values, yet the driver sees EAX 0 and DX 1, so the
    // thunk sets them itself.
    engine::sound_driver_thunk(g, rztest::kDriverAt, caller);
    EXPECT_EQ(driver.calls[1].eax, 0u);
    EXPECT_EQ(driver.calls[1].dx(), 1);
    EXPECT_EQ(caller.ds, 0x4444);
    EXPECT_EQ(caller.esi, 0x55u);
    EXPECT_EQ(caller.di(), record.off);
    EXPECT_EQ(caller.al(), 5);  // the rest passes through
}

TEST_F(DriverFixture, RegistersOfTheOtherCalls) {
    engine::driver_music_off(g);
    engine::driver_music_on(g);
    engine::driver_stop_voice(g, 3);
    engine::driver_stereo(g, 2, 0);
    engine::driver_stereo(g, 2, 15);
    engine::driver_shutdown(g);
    ASSERT_EQ(driver.calls.size(), 6u);
    // The function number goes in BX: 09h music off, 0Ah music on, 0Fh stop voice with the voice
    // in AX, 11h stereo, 1Ch shutdown.
    EXPECT_EQ(driver.calls[0].bx(), 0x09);
    EXPECT_EQ(driver.calls[0].ax(), 1);
    EXPECT_EQ(driver.calls[1].bx(), 0x0A);
    EXPECT_EQ(driver.calls[2].bx(), 0x0F);
    EXPECT_EQ(driver.calls[2].ax(), 3);
    EXPECT_EQ(driver.calls[3].bx(), 0x11);
    // Stereo values 0 and 15 reach CX as −128 and 112, which matches (value − 8) × 16.
    EXPECT_EQ(int16_t(driver.calls[3].cx()), -128);
    EXPECT_EQ(int16_t(driver.calls[4].cx()), 112);
    EXPECT_EQ(driver.calls[4].ax(), 2);
    EXPECT_EQ(driver.calls[5].bx(), 0x1C);
}

// With driver_present 0 every call returns without reaching the driver, and play_sample answers
// 0xFF.
TEST_F(DriverFixture, NothingIsCalledWithoutTheDriver) {
    g.driver_present = 0;
    engine::driver_music_off(g);
    engine::driver_music_on(g);
    EXPECT_EQ(engine::driver_play_sample(g, rztest::kBankAt), 0xFF);
    engine::driver_stop_voice(g, 0);
    engine::driver_stereo(g, 0, 7);
    engine::driver_shutdown(g);
    EXPECT_TRUE(driver.calls.empty());
}

}  // namespace
