#include <gtest/gtest.h>

#include "launcher/command_tail.h"
#include "launcher/samples.h"

TEST(Launcher, CommandTailHasEveryFieldAtItsPosition) {
    launcher::LaunchSettings s;
    s.players = 3;
    s.balls = 5;
    s.slope = -1;
    s.music = true;
    s.fourth_option = true;
    s.driver_entry = plat::FarPtr(0x0100, 0x0000);
    s.sample_bank = plat::FarPtr(0xBEEF, 0x12AF);
    const std::string t = launcher::build_command_tail(s);
    auto at = [&](int pos) { return t.at(size_t(pos - 0x81)); };
    EXPECT_EQ(at(0x82), '3');
    EXPECT_EQ(t.substr(0x83 - 0x81, 8), "00000001");      // offset 0000h, segment 0100h
    EXPECT_EQ(t.substr(0x8B - 0x81, 8), ":?12>?;>");      // AFh 12h EFh BEh
    EXPECT_EQ(at(0x9E), '@');
    EXPECT_EQ(at(0x9F), '5');
    EXPECT_EQ(at(0xA0), '0');                              // slope -1
    EXPECT_EQ(at(0xA1), char('0' + (1 | 2 | 8)));
    s.demo = true;
    s.sound_effects = false;
    s.music = false;
    s.fourth_option = false;
    s.no_timer = true;
    s.slope = 1;
    const std::string d = launcher::build_command_tail(s);
    EXPECT_EQ(d.at(1), 'D');
    EXPECT_EQ(d.at(0xA0 - 0x81), '2');
    EXPECT_EQ(d.at(0xA1 - 0x81), '4');
}

TEST(Launcher, ResultsAreReadOnlyWhenTheMarkerIsThere) {
    plat::Machine m;
    launcher::place_launcher_blocks(m);
    EXPECT_FALSE(launcher::read_results(m).has_value());
    m.wr8(launcher::kSampleBank, 0x53);
    m.wr8(launcher::kSampleBank + 1, 0x43);
    m.wr32(launcher::kSampleBank + 2, 1234567);
    m.wr32(launcher::kSampleBank + 14, 42);
    const auto r = launcher::read_results(m);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)[0], 1234567u);
    EXPECT_EQ((*r)[3], 42u);
}

TEST(Launcher, EverySoundEffectNumberHasASample) {
    const auto s = launcher::synthesise_samples();
    ASSERT_EQ(s.size(), size_t(launcher::kSampleCount));
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_GT(s[i].size(), 300u) << i;
        int peak = 0;
        for (int8_t v : s[i]) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 60) << i;
    }
}
