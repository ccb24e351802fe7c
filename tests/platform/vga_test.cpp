#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

using plat::FarPtr;

namespace {
// Unchained 320x240 set-up as a table program does it: mode 13h, chain-4 off, byte mode.
void unchained(plat::Machine& m) {
    m.bios_set_video_mode(0x13);
    m.out8(0x3C4, 0x04); m.out8(0x3C5, 0x06);
    m.out8(0x3D4, 0x11); m.out8(0x3D5, uint8_t(m.vga().crtc(0x11) & 0x7F));
    const uint16_t table[] = {0x0D06, 0x3E07, 0x4109, 0xEA10, 0xAC11, 0xDF12, 0x0014, 0xE715, 0x0616, 0xE317};
    for (uint16_t w : table) m.out16(0x3D4, w);
}
void set_split(plat::Machine& m, int line) {
    m.out8(0x3D4, 0x18); m.out8(0x3D5, uint8_t(line));
    m.out8(0x3D4, 0x07); uint8_t v = m.in8(0x3D5);
    m.out8(0x3D5, uint8_t((v & ~0x10) | ((line >> 4) & 0x10)));
    m.out8(0x3D4, 0x09); v = m.in8(0x3D5);
    m.out8(0x3D5, uint8_t((v & ~0x40) | ((line >> 3) & 0x40)));
}
}  // namespace

TEST(Vga, MapMaskWritesPlanesAndReadMapSelectReadsThem) {
    plat::Machine m;
    unchained(m);
    m.out16(0x3C4, 0x0502);  // planes 0 and 2
    m.wr8(FarPtr(0xA000, 0x0123), 0x77);
    EXPECT_EQ(m.vga().plane_byte(0, 0x123), 0x77);
    EXPECT_EQ(m.vga().plane_byte(1, 0x123), 0x00);
    EXPECT_EQ(m.vga().plane_byte(2, 0x123), 0x77);
    EXPECT_EQ(m.vga().plane_byte(3, 0x123), 0x00);
    m.out16(0x3C4, 0x0202);
    m.wr8(FarPtr(0xA000, 0x0123), 0x11);
    const uint8_t expected[4] = {0x77, 0x11, 0x77, 0x00};
    for (int plane = 0; plane < 4; ++plane) {
        m.out8(0x3CE, 0x04);
        m.out8(0x3CF, uint8_t(plane));
        EXPECT_EQ(m.rd8(FarPtr(0xA000, 0x0123)), expected[plane]) << plane;
    }
}

TEST(Vga, DacWritesAndReadsWithAutoIncrement) {
    plat::Machine m;
    m.out8(0x3C8, 254);
    for (uint8_t v : {1, 2, 3, 63, 62, 61}) m.out8(0x3C9, v);
    m.out8(0x3C7, 254);
    std::vector<uint8_t> back;
    for (int i = 0; i < 6; ++i) back.push_back(m.in8(0x3C9));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 63, 62, 61}));
    EXPECT_EQ(m.vga().dac_rgb(255), 0xFFFBF7u);  // 6-bit values widened to 8 bits
}

TEST(Vga, StartAddressTakesEffectOnlyAtTheRetrace) {
    plat::Machine m;
    unchained(m);
    m.out16(0x3D4, 0x840C);
    m.out16(0x3D4, 0xD00D);
    EXPECT_EQ(m.vga().start_address(), 0x84D0);
    EXPECT_EQ(m.vga().latched_start(), 0);
    m.spin_until([&] { return (m.in8(0x3DA) & 0x08) == 0; });  // leave the retrace we start in
    m.spin_until([&] { return (m.in8(0x3DA) & 0x08) != 0; });
    EXPECT_EQ(m.vga().latched_start(), 0x84D0);
}

TEST(Vga, WriteProtectKeepsTheTimingRegistersButNotTheLineCompareBit) {
    plat::Machine m;
    unchained(m);
    m.out16(0x3D4, 0x8011 | 0x2C00);  // protect on
    const uint8_t before = m.vga().crtc(0x06);
    m.out16(0x3D4, 0x0006 | 0x5500);
    EXPECT_EQ(m.vga().crtc(0x06), before);
    m.out16(0x3D4, 0x0007 | 0xFF00);
    EXPECT_EQ(m.vga().crtc(0x07) & 0x10, 0x10);
}

TEST(Vga, RendererShowsThePageDownToTheSplitLineThenTheStrip) {
    plat::Machine m;
    unchained(m);
    // Strip: colour 5 in its first row; page at 0960h: colour 9; palette entries distinct.
    m.out16(0x3C4, 0x0F02);
    for (uint16_t o = 0; o < 80; ++o) m.wr8(FarPtr(0xA000, o), 5);
    for (uint32_t o = 0x0960; o < 0x0960 + 80 * 240; ++o) m.wr8(FarPtr(0xA000, uint16_t(o)), 9);
    m.out8(0x3C8, 5); m.out8(0x3C9, 63); m.out8(0x3C9, 0); m.out8(0x3C9, 0);
    m.out8(0x3C8, 9); m.out8(0x3C9, 0); m.out8(0x3C9, 0); m.out8(0x3C9, 63);
    m.out16(0x3D4, 0x090C);
    m.out16(0x3D4, 0x600D);
    m.spin_until([&] { return (m.in8(0x3DA) & 0x08) == 0; });
    m.spin_until([&] { return (m.in8(0x3DA) & 0x08) != 0; });
    struct Case { int split; int first_strip_row; };
    for (Case c : {Case{421, 211}, Case{441, 221}, Case{480, 240}}) {
        set_split(m, c.split);
        EXPECT_EQ(m.vga().line_compare(), c.split);
        std::vector<uint32_t> px(320 * 240);
        m.vga().render(px.data());
        // Page rows above the split, the strip's first row right after it.
        for (int r = 0; r < c.first_strip_row && r < 240; ++r) {
            ASSERT_EQ(px[size_t(r) * 320 + 17], 0x0000FFu) << "split " << c.split << " row " << r;
        }
        if (c.first_strip_row < 240) {
            EXPECT_EQ(px[size_t(c.first_strip_row) * 320 + 17], 0xFF0000u);
        }
    }
}

TEST(Vga, OverscanColourThroughTheAttributeController) {
    plat::Machine m;
    m.out8(0x3C8, 7); m.out8(0x3C9, 63); m.out8(0x3C9, 63); m.out8(0x3C9, 0);
    m.in8(0x3DA);           // reset the flip-flop
    m.out8(0x3C0, 0x31);    // index 11h with the screen kept on
    m.out8(0x3C0, 7);
    EXPECT_EQ(m.vga().attr(0x11), 7);
    EXPECT_EQ(m.vga().overscan_rgb(), 0xFFFF00u);
}

TEST(Vga, LatchCopyAndBitMaskWrites) {
    plat::Machine m;
    unchained(m);
    m.out16(0x3C4, 0x0F02);
    m.wr8(FarPtr(0xA000, 0x0010), 0xA5);
    // Write mode 1 copies all four latched planes, whatever the CPU writes.
    m.out16(0x3CE, 0x4105);
    m.rd8(FarPtr(0xA000, 0x0010));
    m.wr8(FarPtr(0xA000, 0x0020), 0x00);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(m.vga().plane_byte(p, 0x20), 0xA5) << p;
    // Back to write mode 0 with a bit mask: only the masked bits come from the CPU.
    m.out16(0x3CE, 0x4005);
    m.out16(0x3CE, 0x0F08);
    m.rd8(FarPtr(0xA000, 0x0010));
    m.wr8(FarPtr(0xA000, 0x0010), 0xFF);
    EXPECT_EQ(m.vga().plane_byte(0, 0x10), 0xAF);
    m.out16(0x3CE, 0xFF08);
    m.wr8(FarPtr(0xA000, 0x0010), 0x11);  // plain writes again
    EXPECT_EQ(m.vga().plane_byte(3, 0x10), 0x11);
}
