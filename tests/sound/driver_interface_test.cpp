/*
 * Tests the layer that binds a sound driver image and a player image in emulated memory, calls
 * their numbered functions through registers, delta-decodes sample bytes and starts songs from a
 * module. FakeImages records every call it serves, with its registers and whether the player or
 * the driver was called. The tests check both those recorded calls and what the layer wrote into
 * the images. vema_set_data_segment comes before vema_init, and every later driver call carries
 * that segment in ds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/driver_interface.h"
#include "sound/kxm.h"
#include "tests/sound/fake_images.h"

using plat::FarPtr;
using namespace sound;
using soundtest::FakeImages;

namespace {

// A layer already set up with data segment 0x3210 and both images, so one test can make a single
// call and see only that call.
struct Bound {
    plat::Machine m;
    plat::Dos dos{m};
    FakeImages img{m, dos};
    VemaLayer v{m};
    FarPtr settings{0x4000, 0};
    Bound() {
        vema_set_data_segment(v, 0x3210);
        vema_init(v, settings, img.driver.seg, img.driver.seg, img.player.seg, img.player.seg);
        // Drops the calls made by vema_init, so a case's call is the only one recorded.
        img.calls.clear();
    }
};

}  // namespace

TEST(VemaInit, BindsBothImagesAndKeepsTheDriversAnswers) {
    plat::Machine m;
    plat::Dos dos(m);
    FakeImages img(m, dos);
    img.memory_type = 1;
    VemaLayer v(m);
    // Before any binding, the version call answers 0x114A.
    EXPECT_EQ(vema_version(), 0x114A);  // no driver bound
    vema_set_data_segment(v, 0x3210);
    const FarPtr settings(0x4000, 0x0010);
    const uint16_t drv_code = uint16_t(img.driver.seg), ply_code = uint16_t(img.player.seg);
    EXPECT_EQ(vema_init(v, settings, drv_code, img.driver.seg, ply_code, img.player.seg), 1);

    // Init stores each image's code segment at +48h and its own segment at +4Ch.
    EXPECT_EQ(m.rd16(img.driver + 0x48), drv_code);
    EXPECT_EQ(m.rd16(img.driver + 0x4C), img.driver.seg);
    EXPECT_EQ(m.rd16(img.player + 0x48), ply_code);
    EXPECT_EQ(m.rd16(img.player + 0x4C), img.player.seg);
    EXPECT_EQ(vema_driver_entry(v), FarPtr(drv_code, FakeImages::kDriverEntryOff));
    EXPECT_EQ(vema_player_data(v), FarPtr(img.player.seg, FakeImages::kPlayerDataOff));
    EXPECT_EQ(vema_player_element(v, 3), FarPtr(img.player.seg, FakeImages::kArrayOff + 3 * FakeImages::kStride));
    // The element offset is the array offset plus index * 0x20, kept to 16 bits.
    EXPECT_EQ(vema_player_element(v, 0x7FF), FarPtr(img.player.seg, uint16_t(FakeImages::kArrayOff + 0x7FF * 0x20)));

    ASSERT_EQ(img.calls.size(), 2u);
    // Init calls player function 0 first, with bx 0 and the driver's code segment in the high word
    // of edx.
    const plat::Regs& p = img.calls[0].regs;  // player function 0 first
    EXPECT_TRUE(img.calls[0].player);
    EXPECT_EQ(p.bx(), 0);
    EXPECT_EQ(p.edx, uint32_t(drv_code) << 16);
    // Then it calls driver function 0 with eax holding the player's second entry, ecx the player
    // data, esi the settings and ds the data segment.
    const plat::Regs& d = img.calls[1].regs;
    EXPECT_FALSE(img.calls[1].player);
    EXPECT_EQ(d.bx(), 0);
    EXPECT_EQ(d.eax, FarPtr(ply_code, FakeImages::kPlayerSecondOff).as_dword());
    EXPECT_EQ(d.ecx, FarPtr(img.player.seg, FakeImages::kPlayerDataOff).as_dword());
    EXPECT_EQ(d.esi, settings.as_dword());
    EXPECT_EQ(d.ds, 0x3210);

    // These three read back the answers the driver gave to init.
    EXPECT_EQ(vema_memory_type(v), 1);
    EXPECT_EQ(vema_init_dword(v), 0x12345678u);
    EXPECT_EQ(vema_init_result(v), 0x0042);

    // +54h holds the element size: 0xFFFF * 0xFFFF = 0xFFFE0001, whose low 16 bits give kArrayOff
    // + 1.
    m.wr16(img.player + 0x54, 0xFFFF);  // the element offset wraps within the segment
    vema_init(v, settings, drv_code, img.driver.seg, ply_code, img.player.seg);
    EXPECT_EQ(vema_player_element(v, 0xFFFF), FarPtr(img.player.seg, uint16_t(FakeImages::kArrayOff + 1)));
}

// Code registered at the code segments' entries runs in place of the fake images, so the entries
// are taken from the code segments, not the image segments.
TEST(VemaInit, EntriesUseTheCodeSegments) {
    plat::Machine m;
    plat::Dos dos(m);
    FakeImages img(m, dos);
    VemaLayer v(m);
    const uint16_t drv_code = 0x7000, ply_code = 0x7100;
    int driver_calls = 0, player_calls = 0;
    m.register_code("driver code", [&](plat::Regs&) { ++driver_calls; }, FarPtr(drv_code, FakeImages::kDriverEntryOff));
    m.register_code("player code", [&](plat::Regs&) { ++player_calls; }, FarPtr(ply_code, FakeImages::kPlayerEntryOff));
    vema_init(v, FarPtr(), drv_code, img.driver.seg, ply_code, img.player.seg);
    EXPECT_EQ(driver_calls, 1);
    EXPECT_EQ(player_calls, 1);
    // Nothing reaches FakeImages, because the registered code handled both calls.
    EXPECT_TRUE(img.calls.empty());
    EXPECT_EQ(m.rd16(img.driver + 0x48), drv_code);
    EXPECT_EQ(m.rd16(img.player + 0x48), ply_code);
    EXPECT_EQ(vema_player_data(v).seg, img.player.seg);  // data and array in the image's segment
    EXPECT_EQ(vema_player_element(v, 0).seg, img.player.seg);
}

TEST(VemaDriverCalls, EachRoutinePassesItsRegisters) {
    struct Case {
        const char* name;
        std::function<uint32_t(VemaLayer&)> call;
        uint16_t bx;
        uint32_t eax, ecx, edx;
        uint32_t result;
    };
    const FarPtr rec(0x6000, 0x0010), data(0x7000, 0);
    // Each row gives the function number expected in bx, the eax, ecx and edx expected, and the
    // value the call returns, which is 0 for routines that return nothing.
    const std::vector<Case> cases = {
        {"shutdown", [](VemaLayer& v) { vema_shutdown(v); return 0u; }, 0x01, 0, 0, 0, 0},
        {"02h", [](VemaLayer& v) { vema_driver_02h(v); return 0u; }, 0x02, 0, 0, 0, 0},
        {"03h", [](VemaLayer& v) { vema_driver_03h(v); return 0u; }, 0x03, 0, 0, 0, 0},
        {"04h", [](VemaLayer& v) { vema_driver_04h(v); return 0u; }, 0x04, 0, 0, 0, 0},
        {"05h", [](VemaLayer& v) { vema_driver_05h(v, 0x1111, 0x2222); return 0u; }, 0x05, 0x1111, 0x2222, 0, 0},
        {"06h", [](VemaLayer& v) { vema_driver_06h(v, 0x0606); return 0u; }, 0x06, 0x0606, 0, 0, 0},
        {"stop", [](VemaLayer& v) { vema_music_stop(v); return 0u; }, 0x08, 0, 0, 0, 0},
        {"off", [](VemaLayer& v) { vema_music_off(v, 3); return 0u; }, 0x09, 3, 0, 0, 0},
        {"on", [](VemaLayer& v) { vema_music_on(v); return 0u; }, 0x0A, 0, 0, 0, 0},
        {"play", [rec](VemaLayer& v) { return uint32_t(vema_play_sample(v, rec)); }, 0x0C, 0, rec.as_dword(), 1, 5},
        {"0Dh", [](VemaLayer& v) { vema_driver_0Dh(v, 0x0D0D, 0x89ABCDEF); return 0u; }, 0x0D, 0x0D0D, 0x89ABCDEF, 0, 0},
        {"stop voice", [](VemaLayer& v) { vema_stop_voice(v, 7); return 0u; }, 0x0F, 7, 0, 0, 0},
        {"10h", [](VemaLayer& v) { vema_driver_10h(v, 1, 2); return 0u; }, 0x10, 1, 2, 0, 0},
        {"pan", [](VemaLayer& v) { vema_set_voice_pan(v, 2, -128); return 0u; }, 0x11, 2, 0xFF80, 0, 0},
        {"upload", [rec, data](VemaLayer& v) { vema_upload_sample(v, rec, data); return 0u; }, 0x12,
         data.as_dword(), rec.as_dword(), 0, 0},
        {"13h", [](VemaLayer& v) { return uint32_t(vema_driver_13h(v, 0x1313)); }, 0x13, 0x1313, 0, 0, 0x77},
        {"14h", [](VemaLayer& v) { vema_driver_14h(v, 4, 5); return 0u; }, 0x14, 4, 5, 0, 0},
        {"15h", [](VemaLayer& v) { vema_driver_15h(v); return 0u; }, 0x15, 0, 0, 0, 0},
        {"16h", [](VemaLayer& v) { return vema_driver_16h(v); }, 0x16, 0, 0, 0, 0x1616},
        {"alloc card", [](VemaLayer& v) { return vema_alloc_card_memory(v, 0x300); }, 0x17, 0, 0x300, 0, 0x10000},
        {"free card", [](VemaLayer& v) { vema_free_card_memory(v, 0x20000, 0x40); return 0u; }, 0x18, 0x20000, 0x40, 0, 0},
        {"19h", [](VemaLayer& v) { return vema_driver_19h(v); }, 0x19, 0, 0, 0, 0x1919},
        {"1Ah", [](VemaLayer& v) { vema_driver_1Ah(v, 0x1A); return 0u; }, 0x1A, 0x1A, 0, 0, 0},
        {"1Bh", [](VemaLayer& v) { vema_driver_1Bh(v, 0x1B); return 0u; }, 0x1B, 0x1B, 0, 0, 0},
        {"1Ch", [](VemaLayer& v) { vema_driver_1Ch(v); return 0u; }, 0x1C, 0, 0, 0, 0},
    };
    // Each case gets a fresh Bound, so exactly one driver call is recorded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bound b;
        EXPECT_EQ(c.call(b.v), c.result);
        ASSERT_EQ(b.img.calls.size(), 1u);
        const plat::Regs& r = b.img.calls[0].regs;
        EXPECT_FALSE(b.img.calls[0].player);
        EXPECT_EQ(r.ebx, c.bx);
        EXPECT_EQ(r.eax, c.eax);
        EXPECT_EQ(r.ecx, c.ecx);
        EXPECT_EQ(r.edx, c.edx);
        EXPECT_EQ(r.ds, 0x3210);
    }
}

// Delta decoding replaces each byte with the 8-bit running sum up to and including it. 10h, 01h,
// FFh, 02h become 10h, 11h, 10h, 12h, which read as the little-endian dword 0x12101110.
TEST(VemaDeltaDecode, RunningSumAcrossThe32KSteps) {
    plat::Machine m;
    const FarPtr p(0x6000, 0);
    const uint8_t in[] = {0x10, 0x01, 0xFF, 0x02};
    m.write_block(p, in, 4);
    // A count of 0 leaves the bytes as they are.
    vema_delta_decode(m, p, 0);  // nothing
    EXPECT_EQ(m.rd8(p), 0x10);
    EXPECT_EQ(m.rd8(p + 1), 0x01);
    vema_delta_decode(m, p, 4);
    EXPECT_EQ(m.rd32(p), 0x12101110u);

    // 70,000 bytes: the walk crosses two 32 KiB steps and the 64 KiB boundary.
    const uint32_t n = 70000;
    std::vector<uint8_t> data(n), want(n);
    uint8_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The i >> 9 term makes the pattern drift, so each stretch of the buffer differs from the
        // others.
        data[i] = uint8_t(i * 7 + (i >> 9));
        // sum wraps at 8 bits, as the decoder's running sum does.
        want[i] = sum = uint8_t(sum + data[i]);
    }
    const FarPtr big(0x5100, 0);
    m.write_block(big, data.data(), n);
    // 70000 / 16 = 4375 with remainder 0, so this marks the first byte past the buffer, which the
    // decoder must not touch.
    m.wr8(FarPtr(0x5100 + n / 16, n % 16), 0xEE);  // the byte after the data stays
    vema_delta_decode(m, big, n);
    std::vector<uint8_t> got(n);
    m.read_block(big, got.data(), n);
    EXPECT_EQ(got, want);
    EXPECT_EQ(m.rd8(FarPtr(0x5100 + n / 16, n % 16)), 0xEE);
}

namespace {

// A module with two songs built directly in memory.
struct SongModule {
    // The module header and the two songs sit 256 bytes apart, and the asked-for name sits after
    // them.
    FarPtr module{0x6000, 0}, song1{0x6010, 0}, song2{0x6020, 0}, name{0x6030, 0};
    explicit SongModule(plat::Machine& m) {
        // Clears 400h bytes, which cover all four areas. Song 2's next link therefore stays 0 and
        // ends the list.
        for (uint16_t i = 0; i < 0x400; ++i) m.wr8(FarPtr(0x6000, i), 0);
        m.wr32(module + kxm_module::kSongCount, 2);
        m.wr32(module + kxm_module::kFirstSong, song1.as_dword());
        m.wr32(module + kxm_module::kFirstPattern, 0x11112222);
        m.wr32(module + kxm_module::kSampleTable, 0x33334444);
        m.wr32(module + kxm_module::kWorkBlock, 0x55556666);
        // Links song 1 to song 2. The module's first-song field points at song 1.
        m.wr32(song1 + kxm_song::kNext, song2.as_dword());
        m.write_block(song1 + kxm_song::kName, "TITLESNG", 8);
        m.write_block(song2 + kxm_song::kName, "GAMEOVER", 8);
        m.wr16(song1 + kxm_song::kValue16, 0x0201);
        m.wr8(song1 + kxm_song::kValue8, 0x07);
        m.wr8(song2 + kxm_song::kValue8, 0x09);
        m.wr32(song1 + kxm_song::kOplh, 0x0A0A0B0B);
        m.wr32(song2 + kxm_song::kOplh, 0x0C0C0D0D);
    }
    // Names are compared as 8 bytes with no terminator.
    void ask(plat::Machine& m, const char* n) { m.write_block(name, n, 8); }
};

}  // namespace

// Fills the player data with AAh, so fields that vema_start_song does not write can be told apart.
TEST(VemaStartSong, FillsPlayerDataAndStartsTheSong) {
    Bound b;
    plat::Machine& m = b.m;
    SongModule mod(m);
    const FarPtr d = vema_player_data(b.v);
    for (uint16_t i = 0; i < 0x58; ++i) m.wr8(d + i, 0xAA);
    // This block pointer is passed to player function 1 in ecx.
    m.wr32(d + player_data::kBlock4K, 0x7000'0000);
    mod.ask(m, "GAMEOVER");
    EXPECT_EQ(vema_start_song(b.v, mod.module, mod.name), 0);

    // The word at +4 takes song 2's 8-bit value 09h, widened to a word.
    EXPECT_EQ(m.rd16(d + 0x04), 0x0009);  // the song's word at +20: its 8-bit value
    // The song pointer is stored advanced by 4. The same value goes to player function 1 in eax.
    EXPECT_EQ(m.rd32(d + 0x08), (mod.song2 + 4).as_dword());
    EXPECT_EQ(m.rd32(d + 0x0C), 0x11112222u);
    EXPECT_EQ(m.rd32(d + 0x10), 0x33334444u);
    EXPECT_EQ(m.rd32(d + 0x14), 0x55556666u);
    EXPECT_EQ(m.rd32(d + 0x18), 0x0C0C0D0Du);
    EXPECT_EQ(m.rd32(d + 0x20), 0xFFFFFFFFu);
    for (uint16_t off : {0x24, 0x3C, 0x40, 0x44, 0x48}) EXPECT_EQ(m.rd32(d + off), 0u) << off;
    for (uint16_t off : {0x29, 0x34, 0x35, 0x36, 0x37, 0x38}) EXPECT_EQ(m.rd8(d + off), 0) << off;
    EXPECT_EQ(m.rd8(d + 0x2A), 1);
    EXPECT_EQ(m.rd8(d + 0x28), 0xAA);  // fields not listed stay the player's
    EXPECT_EQ(m.rd32(d + 0x4C), 0xCAFEF00Du);

    const auto& c = b.img.calls;
    // Order of calls: driver 08h (music stop), player function 1 with song and block, player
    // function 4, then driver 07h.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_TRUE(!c[0].player && c[0].regs.bx() == 0x08);
    EXPECT_TRUE(c[1].player && c[1].regs.bx() == 1);
    EXPECT_EQ(c[1].regs.eax, (mod.song2 + 4).as_dword());
    EXPECT_EQ(c[1].regs.ecx, 0x7000'0000u);
    EXPECT_TRUE(c[2].player && c[2].regs.bx() == 4);
    EXPECT_TRUE(!c[3].player && c[3].regs.bx() == 0x07);

    // A name no song bears starts the first song.
    b.img.calls.clear();
    // When no song bears the name, the first song is used, with its own 8-bit value and the dword
    // from its kOplh field.
    mod.ask(m, "NOSUCHSN");
    EXPECT_EQ(vema_start_song(b.v, mod.module, mod.name), 0);
    EXPECT_EQ(m.rd32(d + 0x08), (mod.song1 + 4).as_dword());
    EXPECT_EQ(m.rd16(d + 0x04), 0x0007);
    EXPECT_EQ(m.rd32(d + 0x18), 0x0A0A0B0Bu);
    EXPECT_EQ(b.img.calls.back().regs.bx(), 0x07);
}

// With no songs and a null first-song pointer, the layer returns kNoSongs after only the stop
// call.
TEST(VemaStartSong, AModuleWithoutSongsStartsNothing) {
    Bound b;
    SongModule mod(b.m);
    b.m.wr32(mod.module + kxm_module::kFirstSong, 0);
    b.m.wr32(mod.module + kxm_module::kSongCount, 0);
    mod.ask(b.m, "TITLESNG");
    EXPECT_EQ(vema_start_song(b.v, mod.module, mod.name), kNoSongs);
    EXPECT_EQ(b.img.driver_functions(), std::vector<uint16_t>{0x08});  // stopped, nothing started
}
