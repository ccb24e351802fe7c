/*
 * Checks the emulated sound driver and the PC speaker. Driver functions are reached by `call_far`
 * to `launcher::kDriverEntry` with the function number in EBX, so `place_launcher_blocks` must run
 * first to install the entry and the sample bank. Played sound is pulled through `render_to` into
 * an `AudioSink`.
 */
#include <gtest/gtest.h>

#include <vector>

#include "launcher/command_tail.h"
#include "platform/audio.h"
#include "platform/machine.h"

using plat::FarPtr;
namespace sr = plat::sample_record;

namespace {
// Records everything rendered. Each frame holds two int16 samples, left then right, so `frames`
// frames add `frames * 2` values.
struct Capture : plat::AudioSink {
    std::vector<int16_t> data;
    void write(const int16_t* s, size_t frames) override { data.insert(data.end(), s, s + frames * 2); }
};
// Driver function 0Ch with a sample record's far pointer in ECX. The voice it picked comes back in
// AL.
plat::Regs play(plat::Machine& m, FarPtr record) {
    plat::Regs r;
    r.ebx = 0x0C;
    r.eax = 0;
    r.ecx = record.as_dword();
    r.edx = 1;
    m.call_far(launcher::kDriverEntry, r);
    return r;
}
}  // namespace

TEST(SoundDriver, PlaysOnVoicesInTurnAndStopsThem) {
    plat::Machine m;
    ASSERT_GT(launcher::place_launcher_blocks(m), 20);
    auto& drv = m.audio().driver();
    const FarPtr rec0 = launcher::kSampleBank;
    // Two plays in a row must land on different voices.
    const int v0 = play(m, rec0).al();
    const int v1 = play(m, rec0 + sr::kSize).al();
    EXPECT_NE(v0, v1);
    EXPECT_TRUE(drv.voice(v0).playing);
    plat::Regs stop;
    stop.ebx = 0x0F;
    stop.eax = uint32_t(v0);
    // Function 0Fh stops only the voice given in EAX; the other keeps playing.
    m.call_far(launcher::kDriverEntry, stop);
    EXPECT_FALSE(drv.voice(v0).playing);
    EXPECT_TRUE(drv.voice(v1).playing);
    plat::Regs fin;
    fin.ebx = 0x1C;
    // Function 1Ch is counted as an exit call and silences the remaining voice.
    m.call_far(launcher::kDriverEntry, fin);
    EXPECT_EQ(drv.exit_calls(), 1);
    EXPECT_FALSE(drv.voice(v1).playing);
}

TEST(SoundDriver, StereoPositionMovesTheSoundBetweenChannels) {
    struct Case { int16_t pos; bool left_louder; };
    for (Case c : {Case{-128, true}, Case{112, false}}) {
        plat::Machine m;
        launcher::place_launcher_blocks(m);
        Capture cap;
        m.audio().set_sink(&cap);
        const int v = play(m, launcher::kSampleBank + 3 * sr::kSize).al();
        plat::Regs pan;
        pan.ebx = 0x11;
        pan.eax = uint32_t(v);
        pan.ecx = uint16_t(c.pos);
        m.call_far(launcher::kDriverEntry, pan);
        m.consume(plat::kUnitsPerSecond / 10);
        m.audio().render_to(m.now());
        int64_t left = 0, right = 0;
        // Even indices are the left channel and odd ones the right. Position -128 must make the
        // left louder and 112 the right.
        for (size_t i = 0; i + 1 < cap.data.size(); i += 2) {
            left += std::abs(cap.data[i]);
            right += std::abs(cap.data[i + 1]);
        }
        ASSERT_GT(left + right, 0);
        EXPECT_EQ(left > right, c.left_louder) << c.pos;
    }
}

TEST(SoundDriver, RecordsThatPointPastMemoryAreHarmless) {
    plat::Machine m;
    launcher::place_launcher_blocks(m);
    const FarPtr rec = launcher::kSampleBank;
    // The length is near 4 GiB and the data starts at FFFF:0000, at the top of memory. Rendering a
    // fifth of a second of it must finish without failing.
    m.wr32(rec + sr::kLength, 0xFFFFFFF0u);
    m.wr32(rec + sr::kData, FarPtr(0xFFFF, 0x0000).as_dword());
    Capture cap;
    m.audio().set_sink(&cap);
    play(m, rec);
    m.consume(plat::kUnitsPerSecond / 5);
    m.audio().render_to(m.now());
    SUCCEED();
}

TEST(SoundDriver, CallsToAnAddressWithoutADriverDoNothing) {
    plat::Machine m;
    plat::Regs r;
    r.ebx = 0x0C;
    m.call_far(FarPtr(0x1234, 0x5678), r);
    // A call to an address with no driver is only counted; the driver sees no call.
    EXPECT_EQ(m.unknown_call_count(), 1u);
    EXPECT_EQ(m.audio().driver().calls(), 0u);
}

TEST(Speaker, ChannelTwoAndThePortMakeATone) {
    plat::Machine m;
    Capture cap;
    m.audio().set_sink(&cap);
    // Control byte B6h on port 43h selects channel 2. The divisor follows as a low byte, then a
    // high byte. 1193182 Hz / 1193 ≈ 1000.15 Hz, within 0.1 of 1000.2.
    m.out8(0x43, 0xB6);
    m.out8(0x42, uint8_t(1193));
    m.out8(0x42, uint8_t(1193 >> 8));
    EXPECT_EQ(m.audio().speaker_frequency(), 0.0);  // gate still closed
    // Setting bits 0 and 1 of port 61h opens the gate; clearing them again after a tenth of a
    // second stops the tone.
    m.out8(0x61, m.in8(0x61) | 3);
    EXPECT_NEAR(m.audio().speaker_frequency(), 1000.2, 0.1);
    m.consume(plat::kUnitsPerSecond / 10);
    m.out8(0x61, m.in8(0x61) & ~3);
    m.consume(plat::kUnitsPerSecond / 10);
    m.audio().render_to(m.now());
    // Sound in the first tenth of a second, silence in the second.
    const size_t half = cap.data.size() / 2;
    // The capture covers two equal tenths of a second, so its first half must hold sound and its
    // second half only zeros.
    int64_t first = 0, second = 0;
    for (size_t i = 0; i < half; ++i) first += std::abs(cap.data[i]);
    for (size_t i = half; i < cap.data.size(); ++i) second += std::abs(cap.data[i]);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, 0);
}
