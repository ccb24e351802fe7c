/*
 * Tests the module loader and the sound start and stop calls against a simulated machine, DOS heap
 * and drive, with FakeImages acting as driver and player. Each test builds an Env, which maps
 * drive C to a fresh temporary directory, starts the library and clears the call log, so the log
 * holds only the calls the test itself causes. Modules are built as bytes with the fixture
 * helpers, written as C:\SONGS.KXM and loaded into one fixed module area. The results are read
 * back from machine memory at the offsets named in km, ks and sr. Many tests end by freeing the
 * module and checking that the library's block count is back to its count just after start-up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sound/kxm.h"
#include "tests/sound/fake_images.h"
#include "tests/sound/kxm_fixture.h"

using plat::FarPtr;
using namespace sound;
using namespace soundtest;
namespace sr = plat::sample_record;
namespace km = kxm_module;
namespace ks = kxm_song;

namespace {

// The declaration order is required: members are built in this order, dos needs m, img allocates
// its images through dos, and lib uses dos and files.
struct Env {
    std::filesystem::path dir;
    plat::Machine m;
    plat::Dos dos{m};
    plat::DosFiles files;
    FakeImages img{m, dos};
    SoundLibrary lib{dos, files};
    FarPtr settings, module;
    int start_result = 0;

    // settings gets 5 paragraphs (80 bytes), and its first 68 bytes are zeroed before the buffer
    // size goes in at offset 60. The memory type is set on the fake before sound_start because the
    // fake's function 0 returns it in ESI.
    explicit Env(uint16_t memory_type = 0, uint32_t buffer_size = 0) {
        char tmpl[] = "/tmp/soundlib-XXXXXX";
        // Each Env gets its own directory, so tests never see one another's files.
        dir = mkdtemp(tmpl);
        files.map_drive('C', dir);
        settings = FarPtr(dos.alloc(5), 0);
        for (uint16_t i = 0; i < 68; ++i) m.wr8(settings + i, 0);
        m.wr32(settings + 60, buffer_size);
        module = FarPtr(dos.alloc(3), 0);
        img.memory_type = memory_type;
        start_result = sound_start(lib, img.player, img.driver, settings);
        // The start-up calls are dropped so that driver_functions() lists only the calls made
        // after construction.
        img.calls.clear();
    }
    ~Env() { std::filesystem::remove_all(dir); }

    void write(const std::string& name, const Bytes& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // Every load overwrites the same file and loads into the same module area. `offset` is where
    // the module begins within the file.
    int load(const Bytes& file, uint32_t offset = 0) {
        write("SONGS.KXM", file);
        return load_kxm_module(lib, "C:\\SONGS.KXM", module, offset);
    }
    uint32_t field(FarPtr p, uint16_t off) { return m.rd32(p + off); }
    FarPtr ptr(FarPtr p, uint16_t off) { return FarPtr::from_dword(m.rd32(p + off)); }
    Bytes bytes(FarPtr p, uint32_t n) {
        Bytes b(n);
        m.read_block(p, b.data(), n);
        return b;
    }
    // A library text or data block is a 32-bit length followed by that many bytes, so this returns
    // only the body.
    Bytes block(FarPtr kxm_block) { return bytes(kxm_block + 4, m.rd32(kxm_block)); }
};

// Takes all free DOS memory but `paras` paragraphs (the free room is one area at the heap's end).
void leave_free(plat::Dos& dos, uint16_t paras) {
    // Binary search for the largest allocation that succeeds. mid rounds up, so lo moves on every
    // success and the loop cannot stall. If 1000 paragraphs is the largest block, lo ends at 1000.
    uint32_t lo = 0, hi = 0xFFFF;  // the largest block that can be had
    while (lo < hi) {
        const uint32_t mid = (lo + hi + 1) / 2;
        if (const uint16_t seg = dos.alloc(uint16_t(mid))) {
            dos.free(seg);
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // Then it allocates all but `paras` of that block. As a gtest ASSERT inside a void function, a
    // failure here only returns from leave_free.
    ASSERT_GT(lo, paras);
    ASSERT_NE(dos.alloc(uint16_t(lo - paras)), 0);
}

// The module that the reading notes spell out byte by byte (284 bytes).
Bytes notes_fixture() {
    // The module holds a known chunk, an unknown chunk that must be skipped, a song with a DATE
    // sub-chunk, a four-byte sample numbered FFFFh and an empty sample numbered 3.
    return module({
        chunk("SDFT", text("ABCDEFGH")),
        chunk("XXXX", {0xAA, 0xBB, 0xCC}),
        chunk("SONG", song("MAINSONG", 0x0102, 7, chunk("DATE", {1, 2, 3, 4, 5, 6}))),
        chunk("DSMP", sample(0x00, 0xFFFF, {0x10, 0x01, 0xFF, 0x02})),
        chunk("DSMP", sample(0x10, 3, {})),
    });
}

}  // namespace

TEST(KxmLoad, TheSmallModuleLoadsAndFreesWhole) {
    Env e;
    ASSERT_EQ(e.start_result, 0);
    const size_t baseline = e.lib.blocks.size();
    const Bytes file = notes_fixture();
    ASSERT_EQ(file.size(), 284u);
    // The chunk area is 16+11+33+108+104 = 272 = 110h bytes, stored little-endian after "KXM ".
    // Adding the 12 header bytes gives 284.
    EXPECT_EQ(file[4], 0x10);
    EXPECT_EQ(file[5], 0x01);
    ASSERT_EQ(e.load(file), kKxmLoaded);

    EXPECT_EQ(e.bytes(e.module, 8), text("ABCDEFGH"));
    EXPECT_EQ(e.field(e.module, km::kSongCount), 1u);
    EXPECT_EQ(e.field(e.module, km::kPatternCount), 0u);
    EXPECT_EQ(e.field(e.module, km::kSampleCount), 2u);
    const FarPtr s = e.ptr(e.module, km::kFirstSong);
    EXPECT_EQ(e.bytes(s + ks::kName, 8), text("MAINSONG"));
    EXPECT_EQ(e.bytes(s + ks::kDate, 6), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(e.m.rd16(s + ks::kValue16), 0x0102);
    EXPECT_EQ(e.m.rd16(s + ks::kValue8), 0x0007);
    EXPECT_EQ(e.field(s, ks::kNext), 0u);

    const FarPtr table = e.ptr(e.module, km::kSampleTable);
    const FarPtr rec3 = e.ptr(table, 3 * 4);
    ASSERT_FALSE(rec3.is_null());
    // Record 3 has no data, so its address field holds FFFFFFFFh instead of the stale bytes from
    // the file.
    EXPECT_EQ(e.field(rec3, sr::kAddress), 0xFFFFFFFFu);  // length 0: no data
    EXPECT_EQ(e.m.rd8(rec3 + sr::kRate), 0x11);          // the driver's bytes pass unchanged
    int entered = 0;
    for (uint16_t i = 0; i < 256; ++i) entered += e.field(table, uint16_t(i * 4)) != 0;
    EXPECT_EQ(entered, 1);  // the FFFFh record is counted but not entered
    // The FFFFh record is kept in loose_records, keyed by the module area's linear address, so
    // that freeing the module can still reach it.
    ASSERT_EQ(e.lib.loose_records[e.module.linear()].size(), 1u);
    const FarPtr loose = e.lib.loose_records[e.module.linear()][0];
    const FarPtr data = e.ptr(loose, sr::kData);
    // The file stores deltas, and the loader keeps a running sum modulo 256: 10h, 10h+01h=11h,
    // 11h+FFh=10h, 10h+02h=12h.
    EXPECT_EQ(e.bytes(data, 4), (Bytes{0x10, 0x11, 0x10, 0x12}));
    EXPECT_EQ(e.field(loose, sr::kAddress), data.linear());
    EXPECT_FALSE(e.ptr(e.module, km::kWorkBlock).is_null());
    EXPECT_TRUE(e.img.calls.empty());  // memory type 0: nothing for the driver

    free_kxm_module(e.lib, e.module);
    EXPECT_EQ(e.lib.blocks.size(), baseline);  // the not-entered record is freed too
    // Freeing zeroes the whole module area, which is why a second free finds nothing to release.
    EXPECT_EQ(e.bytes(e.module, km::kSize), Bytes(km::kSize, 0));
    free_kxm_module(e.lib, e.module);  // a second free does nothing
    EXPECT_EQ(e.lib.blocks.size(), baseline);
}

TEST(KxmLoad, FreeingLeavesBlocksItDidNotHandOutAlone) {
    Env e;
    const Bytes file = module({chunk("DSMP", sample(0x00, 1, {1, 2}))});
    ASSERT_EQ(e.load(file), kKxmLoaded);
    const FarPtr record = e.ptr(e.ptr(e.module, km::kSampleTable), 4);
    const FarPtr data = e.ptr(record, sr::kData);
    // Pointers to the driver's image where the library keeps its own blocks.
    e.m.wr32(e.module + km::kTitle, e.img.driver.as_dword());
    // The title and data fields now point at the driver image, which lib.blocks never handed out
    // for them. Freeing must leave that image allocated and must not release the data block it can
    // no longer reach.
    e.m.wr32(record + sr::kData, e.img.driver.as_dword());
    free_kxm_module(e.lib, e.module);
    EXPECT_TRUE(e.dos.free(e.img.driver.seg));  // still allocated
    EXPECT_EQ(e.lib.blocks.count(data.seg), 1u);  // the lost data block is kept, not reused
}

TEST(KxmLoad, ListsBlocksAndSwitches) {
    const Bytes file = module({
        chunk("TITL", text("Old title")),
        chunk("TITL", text("Title")),  // a second title replaces the first
        chunk("CMNT", text("A comment")),
        chunk("PBOD", {1, 2, 3}),
        chunk("ZZZZ", {9, 9}),
        chunk("PBOD", {4, 5}),
        chunk("SONG", song("FIRST   ", 1, 2,
                           [] {
                               Bytes b;
                               put(b, chunk("TITL", text("Song title")));
                               put(b, chunk("YYYY", {7}));
                               put(b, chunk("OPLH", {0x0A}));
                               put(b, chunk("PATT", {0x0B, 0x0C}));
                               put(b, chunk("DSAM", {0x0D}));
                               return b;
                           }())),
        chunk("SONG", song("SECOND  ", 3, 4, {})),
    });
    {
        Env e;
        const size_t baseline = e.lib.blocks.size();
        ASSERT_EQ(e.load(file), kKxmLoaded);
        EXPECT_EQ(e.block(e.ptr(e.module, km::kTitle)), text("Title"));
        EXPECT_EQ(e.block(e.ptr(e.module, km::kComment)), text("A comment"));
        EXPECT_EQ(e.field(e.module, km::kPatternCount), 2u);
        // Patterns form a list linked through the dword at offset 0 of each block, with the body
        // starting at offset 4, in file order.
        const FarPtr p1 = e.ptr(e.module, km::kFirstPattern), p2 = e.ptr(p1, 0);
        EXPECT_EQ(e.bytes(p1 + 4, 3), (Bytes{1, 2, 3}));
        EXPECT_EQ(e.bytes(p2 + 4, 2), (Bytes{4, 5}));
        EXPECT_EQ(e.field(p2, 0), 0u);
        EXPECT_EQ(e.field(e.module, km::kSongCount), 2u);
        const FarPtr s1 = e.ptr(e.module, km::kFirstSong), s2 = e.ptr(s1, ks::kNext);
        EXPECT_EQ(e.block(e.ptr(s1, ks::kTitle)), text("Song title"));
        EXPECT_EQ(e.block(e.ptr(s1, ks::kOplh)), Bytes{0x0A});
        EXPECT_EQ(e.block(e.ptr(s1, ks::kPatt)), (Bytes{0x0B, 0x0C}));
        EXPECT_EQ(e.block(e.ptr(s1, ks::kDsam)), Bytes{0x0D});
        EXPECT_EQ(e.bytes(s2 + ks::kName, 8), text("SECOND  "));
        EXPECT_EQ(e.m.rd16(s2 + ks::kValue16), 3);
        EXPECT_EQ(e.field(s2, ks::kTitle), 0u);
        EXPECT_EQ(e.field(s2, ks::kNext), 0u);
        EXPECT_TRUE(e.ptr(e.module, km::kSampleTable).is_null());
        free_kxm_module(e.lib, e.module);
        EXPECT_EQ(e.lib.blocks.size(), baseline);
    }
    {
        Env e;
        // All optional switches except kSong are turned off. The second half then also turns off
        // kSong and reloads into the freed area.
        for (KxmChunkSwitch s : {kCmnt, kPbod, kTitl, kSongTitl, kPatt, kDsam}) e.lib.kxm_chunk_enabled[s] = false;
        ASSERT_EQ(e.load(file), kKxmLoaded);
        EXPECT_EQ(e.field(e.module, km::kTitle), 0u);
        EXPECT_EQ(e.field(e.module, km::kComment), 0u);
        EXPECT_EQ(e.field(e.module, km::kPatternCount), 0u);
        const FarPtr s1 = e.ptr(e.module, km::kFirstSong);
        EXPECT_EQ(e.field(s1, ks::kTitle), 0u);
        EXPECT_EQ(e.field(s1, ks::kPatt), 0u);
        EXPECT_EQ(e.field(s1, ks::kDsam), 0u);
        EXPECT_EQ(e.block(e.ptr(s1, ks::kOplh)), Bytes{0x0A});  // always read
        e.lib.kxm_chunk_enabled[kSong] = false;
        free_kxm_module(e.lib, e.module);
        ASSERT_EQ(e.load(file), kKxmLoaded);
        EXPECT_EQ(e.field(e.module, km::kSongCount), 0u);
        free_kxm_module(e.lib, e.module);
    }
}

TEST(KxmLoad, AModuleInsideALargerFile) {
    Env e;
    Bytes file(100, 0x55);
    put(file, notes_fixture());
    put(file, Bytes(20, 0x66));
    // The file is 100+284+20 = 404 bytes. Offset 99 lands on a zero padding byte, so the magic
    // does not match, and offset 5000 is past the end of the file.
    EXPECT_EQ(e.load(file, 100), kKxmLoaded);
    EXPECT_EQ(e.bytes(e.module, 8), text("ABCDEFGH"));
    free_kxm_module(e.lib, e.module);
    EXPECT_EQ(e.load(file, 99), kKxmNotAModule);
    EXPECT_EQ(e.load(file, 5000), kKxmNotAModule);
    EXPECT_EQ(load_kxm_module(e.lib, "C:\\NOFILE.KXM", e.module, 0), kKxmCannotOpen);
}

// Every damaged file must return kKxmNotAModule with no driver calls, and a free afterwards must
// bring the block count back to the baseline, so anything allocated before the error is released.
// For example, a chunk length of FFFFFFFCh plus its 8 header bytes wraps to 4 in 32 bits. "error
// after samples" fails only after one sample has been entered and one FFFFh record is held loose.
TEST(KxmLoad, DamagedModulesAreRefusedAndFreeWhole) {
    auto with = [](std::vector<Bytes> chunks) { return module(chunks); };
    const Bytes good_song = chunk("SONG", song("MAINSONG", 1, 2, chunk("DATE", {1, 2, 3, 4, 5, 6})));
    Bytes truncated = notes_fixture();
    truncated.resize(200);
    Bytes cut_header = module({chunk("SDFT", text("ABCDEFGH"))});
    cut_header.resize(10);
    struct Case {
        const char* name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"wrong magic", [] { Bytes b = module({}); b[0] = 'Q'; return b; }()},
        {"no FILE", [] { Bytes b = module({}); b[8] = 'Q'; return b; }()},
        {"header cut short", cut_header},
        {"file cut short", truncated},
        {"chunk area past the file", module({chunk("SDFT", text("ABCDEFGH"))}, 1000)},
        {"chunk length past the area", with({good_song, chunk("PBOD", {1, 2}, 0x7FFFFFF0)})},
        {"chunk length wraps", with({good_song, chunk("TITL", {1, 2}, 0xFFFFFFFC)})},
        {"chunk header cut by the area", module({good_song, text("PBO")})},
        {"SDFT longer than 8", with({chunk("SDFT", text("ABCDEFGHIJKL"))})},
        {"SONG shorter than its head", with({chunk("SONG", text("MAINSONG\x01"))})},
        {"song sub-chunk past the song", with({chunk("SONG", song("MAINSONG", 1, 2, chunk("PATT", {1}, 40))),
                                               chunk("PBOD", Bytes(40, 0))})},
        {"DSMP shorter than a record", with({chunk("DSMP", Bytes(95, 0))})},
        {"sample data past the chunk", with({good_song, chunk("DSMP", sample(0x10, 1, {1, 2, 3}, 4))})},
        {"sample number above 255", with({good_song, chunk("DSMP", sample(0x10, 256, {1}))})},
        {"error after samples", with({chunk("DSMP", sample(0x10, 1, {1})), chunk("DSMP", sample(0x10, 0xFFFF, {2})),
                                      chunk("DSMP", sample(0x10, 2, {3, 4}, 9))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        const size_t baseline = e.lib.blocks.size();
        EXPECT_EQ(e.load(c.file), kKxmNotAModule);
        free_kxm_module(e.lib, e.module);
        EXPECT_EQ(e.lib.blocks.size(), baseline);
        EXPECT_TRUE(e.img.calls.empty());
    }
}

// 70000 bytes is more than 64K, so the data spans segments. The record's address must still equal
// the data pointer's linear address, and the data must be decoded as running sums over the whole
// length.
TEST(KxmSamples, LargeSampleInPcMemory) {
    Env e(0);
    Bytes data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13 + (i >> 8));
    ASSERT_EQ(e.load(module({chunk("DSMP", sample(0x00, 9, data))})), kKxmLoaded);
    const FarPtr rec = e.ptr(e.ptr(e.module, km::kSampleTable), 9 * 4);
    const FarPtr pc = e.ptr(rec, sr::kData);
    EXPECT_EQ(pc.off, 0);
    EXPECT_EQ(e.field(rec, sr::kAddress), pc.linear());
    Bytes want(data.size());
    uint8_t sum = 0;
    for (size_t i = 0; i < data.size(); ++i) want[i] = sum = uint8_t(sum + data[i]);
    EXPECT_EQ(e.bytes(pc, uint32_t(data.size())), want);
    EXPECT_TRUE(e.img.calls.empty());
}

TEST(KxmSamples, CardMemoryTypes) {
    const Bytes data = {0x10, 0x01, 0xFF, 0x02};
    const Bytes file = module({chunk("DSMP", sample(0x00, 1, data)), chunk("DSMP", sample(0x10, 2, {}))});
    {   // type 1: uploaded, the PC copy stays in use
        // With memory type 1, start returns 1. The single driver call 12h gets the record's far
        // pointer in ECX and the PC data in EAX; the empty sample gets no call.
        Env e(1);
        ASSERT_EQ(e.start_result, 1);
        ASSERT_EQ(e.load(file), kKxmLoaded);
        const FarPtr rec = e.ptr(e.ptr(e.module, km::kSampleTable), 4);
        const FarPtr pc = e.ptr(rec, sr::kData);
        EXPECT_EQ(e.field(rec, sr::kAddress), pc.linear());
        EXPECT_EQ(e.bytes(pc, 4), (Bytes{0x10, 0x11, 0x10, 0x12}));
        EXPECT_EQ(e.img.driver_functions(), std::vector<uint16_t>{0x12});  // the empty sample is not uploaded
        const soundtest::Call& up = e.img.calls[0];
        EXPECT_EQ(up.regs.ecx, rec.as_dword());
        EXPECT_EQ(up.regs.eax, pc.as_dword());
    }
    {   // type 2: card memory only
        Env e(2);
        const size_t baseline = e.lib.blocks.size();
        Bytes uploaded;
        // The hook reads the data at the moment of call 12h, so it sees the decoded bytes even
        // though the PC copy no longer exists afterwards.
        e.img.on_driver = [&](const plat::Regs& r) {
            if (r.bx() == 0x12) uploaded = e.bytes(FarPtr::from_dword(r.eax), 4);
        };
        ASSERT_EQ(e.load(file), kKxmLoaded);
        const FarPtr rec = e.ptr(e.ptr(e.module, km::kSampleTable), 4);
        // The first card block comes from card_next's starting value 10000h, with 4 bytes asked
        // for through 17h. The record keeps only the card address, and its data pointer is 0.
        EXPECT_EQ(e.field(rec, sr::kAddress), 0x10000u);
        EXPECT_EQ(e.field(rec, sr::kData), 0u);
        EXPECT_EQ(uploaded, (Bytes{0x10, 0x11, 0x10, 0x12}));  // decoded before the upload
        EXPECT_EQ(e.img.driver_functions(), (std::vector<uint16_t>{0x17, 0x12}));
        EXPECT_EQ(e.img.last_driver(0x17)->regs.ecx, 4u);
        EXPECT_EQ(e.lib.blocks.size(), baseline + 4);  // table, two records, work block: no PC data
        e.img.calls.clear();
        free_kxm_module(e.lib, e.module);
        EXPECT_EQ(e.img.driver_functions(), std::vector<uint16_t>{0x18});
        EXPECT_EQ(e.img.calls[0].regs.eax, 0x10000u);
        EXPECT_EQ(e.img.calls[0].regs.ecx, 4u);
        EXPECT_EQ(e.lib.blocks.size(), baseline);
    }
}

TEST(KxmSamples, RunningOutOfMemoryOrCardMemory) {
    const Bytes file = module({chunk("DSMP", sample(0x10, 1, {1, 2})), chunk("DSMP", sample(0x10, 2, Bytes(300, 7))),
                               chunk("DSMP", sample(0x10, 3, {5}))});
    {   // card memory runs out at the second sample
        Env e(2);
        // The first sample takes 2 bytes, leaving 98, so the 300 bytes of the second sample are
        // refused. The count stays at 1, and freeing issues only one 18h call.
        e.img.card_left = 100;
        const size_t baseline = e.lib.blocks.size();
        EXPECT_EQ(e.load(file), kKxmOutOfCardMemory);
        EXPECT_EQ(e.field(e.module, km::kSampleCount), 1u);
        const FarPtr rec2 = e.ptr(e.ptr(e.module, km::kSampleTable), 2 * 4);
        EXPECT_EQ(e.field(rec2, sr::kAddress), 0xFFFFFFFFu);  // not the file's bytes
        e.img.calls.clear();
        free_kxm_module(e.lib, e.module);
        EXPECT_EQ(e.img.driver_functions(), std::vector<uint16_t>{0x18});  // only the loaded sample
        EXPECT_EQ(e.lib.blocks.size(), baseline);
    }
    {   // PC memory runs out at the second sample's data
        Env e(0);
        const size_t baseline = e.lib.blocks.size();
        // Leave room for the table, two records and the first sample's data only.
        leave_free(e.dos, 64 + 6 + 1 + 6);
        EXPECT_EQ(e.load(file), kKxmOutOfMemory);
        EXPECT_EQ(e.field(e.module, km::kSampleCount), 1u);
        free_kxm_module(e.lib, e.module);
        EXPECT_EQ(e.lib.blocks.size(), baseline);
    }
}

TEST(KxmSamples, ASecondRecordOfTheSameNumberIsKeptForFreeing) {
    Env e(2);
    const size_t baseline = e.lib.blocks.size();
    // Both records are numbered 4. The table keeps the second one (length 2), but the first
    // record's card block must still be freed, which gives two 18h calls.
    ASSERT_EQ(e.load(module({chunk("DSMP", sample(0x10, 4, {1})), chunk("DSMP", sample(0x10, 4, {2, 3}))})), kKxmLoaded);
    EXPECT_EQ(e.field(e.ptr(e.ptr(e.module, km::kSampleTable), 16), sr::kLength), 2u);
    e.img.calls.clear();
    free_kxm_module(e.lib, e.module);
    EXPECT_EQ(e.img.driver_functions(), (std::vector<uint16_t>{0x18, 0x18}));  // both card blocks
    EXPECT_EQ(e.lib.blocks.size(), baseline);
}

TEST(SoundStart, BuffersSettingsAndOrder) {
    // Memory type 1 with a 3000-byte buffer. Start writes 68 into settings offset 0 and the buffer
    // pointer, with offset 0, at offset 52. It also gives the player blocks of 1024 and 4096
    // bytes.
    Env e(1, 3000);
    EXPECT_EQ(e.start_result, 1);
    EXPECT_EQ(e.lib.sample_memory_type, 1);
    EXPECT_EQ(e.field(e.settings, 0), 68u);
    const FarPtr buffer = e.ptr(e.settings, 52);
    EXPECT_FALSE(buffer.is_null());
    EXPECT_EQ(buffer.off, 0);
    const FarPtr d = vema_player_data(e.lib.vema);
    const FarPtr b1 = e.ptr(d, 0x50), b4 = e.ptr(d, 0x54);
    EXPECT_EQ(e.lib.blocks.at(b1.seg), 1024u);
    EXPECT_EQ(e.lib.blocks.at(b4.seg), 4096u);

    size_t blocks_at_shutdown = 0;
    // The hook records the block count at the moment of function 01h, to prove the driver is shut
    // down before its two blocks are freed.
    e.img.on_driver = [&](const plat::Regs& r) {
        if (r.bx() == 0x01) blocks_at_shutdown = e.lib.blocks.size();
    };
    sound_stop(e.lib);
    EXPECT_EQ(e.img.driver_functions(), std::vector<uint16_t>{0x01});
    EXPECT_EQ(blocks_at_shutdown, 2u);  // shut down while its blocks still exist
    EXPECT_TRUE(e.lib.blocks.empty());
    EXPECT_EQ(e.field(e.settings, 52), 0u);
    sound_stop(e.lib);  // not running: nothing
    EXPECT_EQ(e.img.driver_functions(), std::vector<uint16_t>{0x01});
}

TEST(SoundStart, CallOrderAndRunningOutOfMemory) {
    Env e(0);
    sound_stop(e.lib);
    e.img.calls.clear();
    // Without a buffer: offset 52 is 0; init, then 15h.
    EXPECT_EQ(sound_start(e.lib, e.img.player, e.img.driver, e.settings), 0);
    EXPECT_EQ(e.field(e.settings, 52), 0u);
    EXPECT_EQ(e.img.driver_functions(), (std::vector<uint16_t>{0x00, 0x15}));
    sound_stop(e.lib);

    // A buffer larger than memory: -2 before anything starts.
    e.img.calls.clear();
    e.m.wr32(e.settings + 60, 0x80000);
    // 80000h bytes is more than the simulated memory has, so start fails before it makes any
    // driver call.
    EXPECT_EQ(sound_start(e.lib, e.img.player, e.img.driver, e.settings), -2);
    EXPECT_TRUE(e.img.calls.empty());

    // No room for the player's blocks: -2, the driver shut down and the buffer freed.
    e.m.wr32(e.settings + 60, 16);
    // The 16-byte buffer and the driver start fit, but the player's blocks do not. After that
    // failure, start must shut the driver down with 01h, free the buffer and clear offset 52,
    // leaving all 66 paragraphs free again.
    leave_free(e.dos, 2 + 64);
    EXPECT_EQ(sound_start(e.lib, e.img.player, e.img.driver, e.settings), -2);
    EXPECT_EQ(e.img.driver_functions(), (std::vector<uint16_t>{0x00, 0x15, 0x01}));
    EXPECT_TRUE(e.lib.blocks.empty());
    EXPECT_EQ(e.field(e.settings, 52), 0u);
    EXPECT_FALSE(e.lib.started);
    EXPECT_NE(e.dos.alloc(2 + 64), 0);  // everything given back
}

// Damaged copies of a full module (bytes changed, the file cut short) are refused or loaded,
// and each frees back to nothing: no block and no card memory stays, none is freed twice.
TEST(KxmLoad, RandomlyDamagedModulesFreeWhole) {
    const Bytes file = module({
        chunk("SDFT", text("ABCDEFGH")),
        chunk("TITL", text("T")),
        chunk("CMNT", text("C")),
        chunk("PBOD", {1, 2, 3, 4}),
        chunk("SONG", song("MAINSONG", 1, 2, [] {
                  Bytes b;
                  put(b, chunk("DATE", {1, 2, 3, 4, 5, 6}));
                  put(b, chunk("TITL", text("S")));
                  put(b, chunk("OPLH", {5}));
                  put(b, chunk("PATT", {6, 7}));
                  put(b, chunk("DSAM", {8}));
                  return b;
              }())),
        chunk("DSMP", sample(0x00, 1, {1, 2, 3, 4, 5})),
        chunk("DSMP", sample(0x10, 0xFFFF, {6, 7})),
        chunk("DSMP", sample(0x00, 1, {8})),
    });
    // Seeds are fixed per memory type, so a failing run can be replayed from the run number in the
    // message. Type 2 also checks that every card block is freed exactly once.
    for (uint16_t type : {0, 2}) {
        Env e(type);
        const size_t baseline = e.lib.blocks.size();
        std::mt19937 rng(7 + type);
        for (int run = 0; run < 1500; ++run) {
            Bytes f = file;
            const int changes = 1 + int(rng() % 4);
            for (int i = 0; i < changes; ++i) f[rng() % f.size()] = uint8_t(rng());
            // One run in four also truncates the file at a random length, which can be 0.
            if (rng() % 4 == 0) f.resize(rng() % f.size());
            const int r = e.load(f);
            ASSERT_TRUE(r == kKxmLoaded || r == kKxmOutOfMemory || r == kKxmNotAModule) << run << " " << r;
            free_kxm_module(e.lib, e.module);
            ASSERT_EQ(e.lib.blocks.size(), baseline) << run;
            ASSERT_TRUE(e.img.card_blocks.empty()) << run;
            ASSERT_EQ(e.img.bad_card_frees, 0) << run;
        }
    }
}

TEST(SoundStart, ALoadedModulesSongStarts) {
    Env e(0);
    ASSERT_EQ(e.load(notes_fixture()), kKxmLoaded);
    const FarPtr name(e.dos.alloc(1), 0);
    e.m.write_block(name, "MAINSONG", 8);
    // Starting the song copies pointers from the loaded module into the player data: the song
    // name, the sample table and the work block. The song's byte value 7 goes in at 04h.
    EXPECT_EQ(vema_start_song(e.lib.vema, e.module, name), 0);
    const FarPtr d = vema_player_data(e.lib.vema);
    EXPECT_EQ(e.field(d, 0x08), (e.ptr(e.module, km::kFirstSong) + ks::kName).as_dword());
    EXPECT_EQ(e.field(d, 0x10), e.field(e.module, km::kSampleTable));
    EXPECT_EQ(e.field(d, 0x14), e.field(e.module, km::kWorkBlock));
    EXPECT_EQ(e.m.rd16(d + 0x04), 7);
    // The player is entered second, with ECX holding the 4096-byte block made at start-up. The
    // driver calls around it are 08h and then 07h.
    const soundtest::Call& play = e.img.calls[1];
    ASSERT_TRUE(play.player);
    EXPECT_EQ(play.regs.ecx, e.field(d, 0x54));  // the 4096-byte block from the start-up
    EXPECT_EQ(e.img.driver_functions(), (std::vector<uint16_t>{0x08, 0x07}));
    free_kxm_module(e.lib, e.module);
    sound_stop(e.lib);
    EXPECT_TRUE(e.lib.blocks.empty());
}
