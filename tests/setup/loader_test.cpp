// Loading files into paragraph-aligned blocks of the machine's memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dos.h"
#include "sound/loader.h"

namespace {

namespace fs = std::filesystem;

// The members are built in declaration order, so the machine exists before `dos_`, and `dos_` and
// `files_` before `loader_`, which the initialiser list relies on; drive C maps to a fresh
// temporary folder.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() : dos_(m_), loader_(dos_, files_) {
        std::string tmpl = (fs::temp_directory_path() / "loader-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        files_.map_drive('C', root_);
    }
    ~LoaderTest() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void write(const char* name, size_t n) {
        std::ofstream f(root_ / name, std::ios::binary);
        // Byte i holds i % 251; 251 does not divide 65536, so offset 65536 reads 25, not 0, and a
        // wrap at 64K would show.
        for (size_t i = 0; i < n; ++i) f.put(char(i % 251));
    }
    fs::path root_;
    plat::Machine m_;
    plat::Dos dos_;
    plat::DosFiles files_;
    sound::Loader loader_;
};

TEST(HugeAdd, NormalisesTheFarPointer) {
    // 0x1234:0x0010 is linear 0x12350; adding 0x10005 gives 0x22355, i.e. 0x2235:0x0005. The
    // second case carries past a full 0xFFFF offset into the segment.
    EXPECT_EQ(sound::huge_add(plat::FarPtr(0x1234, 0x0010), 0x10005), plat::FarPtr(0x2235, 0x0005));
    EXPECT_EQ(sound::huge_add(plat::FarPtr(0x1000, 0xFFFF), 1), plat::FarPtr(0x2000, 0x0000));
}

TEST_F(LoaderTest, LoadsWholeFilesAndPartsOfFiles) {
    write("BIG.DAT", 70000);
    plat::FarPtr raw;
    uint32_t loaded = 0;
    // Offset 0 means the returned block is paragraph aligned; the checked offsets sit on both
    // sides of the 32K and 64K boundaries.
    const plat::FarPtr p = loader_.load_file_aligned("BIG.DAT", raw, 0, 0, &loaded);
    ASSERT_FALSE(p.is_null());
    EXPECT_EQ(p.off, 0);
    EXPECT_EQ(loaded, 70000u);
    for (uint32_t i : {0u, 32767u, 32768u, 65535u, 65536u, 69999u})
        EXPECT_EQ(m_.rd8(sound::huge_add(p, i)), uint8_t(i % 251)) << i;
    loader_.free_block(raw);

    // Offset 100 with length 16 loads only bytes 100 to 115, so byte i reads (100 + i) % 251.
    const plat::FarPtr q = loader_.load_file_aligned("BIG.DAT", raw, 100, 16, &loaded);
    ASSERT_FALSE(q.is_null());
    EXPECT_EQ(loaded, 16u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(m_.rd8(sound::huge_add(q, i)), uint8_t((100 + i) % 251));
    loader_.free_block(raw);
}

TEST_F(LoaderTest, RefusesMissingEmptyAndShortFiles) {
    write("EMPTY.DAT", 0);
    write("SMALL.DAT", 10);
    plat::FarPtr raw;
    uint32_t loaded = 99;
    EXPECT_TRUE(loader_.load_file_aligned("NONE.DAT", raw, 0, 0, &loaded).is_null());
    EXPECT_TRUE(loader_.load_file_aligned("EMPTY.DAT", raw, 0, 0, &loaded).is_null());
    // A refused load leaves `raw` null, so there is no block to free.
    EXPECT_TRUE(raw.is_null());
    // Asking for more than the file holds: what there is, the rest of the block zero.
    const plat::FarPtr p = loader_.load_file_aligned("SMALL.DAT", raw, 4, 32, &loaded);
    ASSERT_FALSE(p.is_null());
    EXPECT_EQ(loaded, 6u);
    EXPECT_EQ(m_.rd8(sound::huge_add(p, 5)), 9);
    EXPECT_EQ(m_.rd8(sound::huge_add(p, 6)), 0);
    loader_.free_block(raw);
}

}  // namespace
