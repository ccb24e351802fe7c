// DOS file services on host folders.
#include "tests/text/fixture.h"

namespace text_test {
namespace {

using DosFilesTest = TextFixture;

TEST_F(DosFilesTest, NamesAreFoundWithoutRegardToCaseAndStayInsideTheDrive) {
    put("Games/Pin/setup.int", "x");
    put("readme.txt", "y");
    put("a-very-long-name.txt", "z");
    EXPECT_EQ(files_.file_size("C:\\GAMES\\PIN\\SETUP.INT"), 1);
    EXPECT_EQ(files_.file_size("\\games\\pin\\..\\PIN\\.\\Setup.Int"), 1);
    EXPECT_EQ(files_.file_size("C:\\..\\..\\README.TXT"), 1);  // ".." stops at the root
    EXPECT_EQ(files_.file_size("C:\\GAMES"), -1);              // a folder is no file
    EXPECT_EQ(files_.file_size("A-VERY-LONG-NAME.TXT"), -1);   // not an 8.3 name
    EXPECT_EQ(files_.file_size("D:\\README.TXT"), -1);         // no such drive
    EXPECT_EQ(files_.file_size("README.TXT\\X"), -1);
    std::vector<std::string> names;
    for (const auto& e : files_.list("C:\\")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GAMES", "README.TXT"}));
}

TEST_F(DosFilesTest, EachDriveKeepsItsOwnCurrentFolder) {
    plat::DosFiles& files = two_drives();
    fs::create_directories(host("c/games/pin"));
    fs::create_directories(host("d/data"));
    EXPECT_EQ(files.current_drive(), 2);
    EXPECT_EQ(files.change_dir("\\GAMES\\PIN"), 0);
    EXPECT_EQ(files.change_dir("D:DATA"), 0);  // D's folder changes, C stays current
    EXPECT_EQ(files.current_dir(), "\\GAMES\\PIN");
    EXPECT_EQ(files.current_dir(3), "\\DATA");
    EXPECT_EQ(files.change_dir("\\NOWHERE"), -1);
    EXPECT_FALSE(files.set_current_drive(4));
    EXPECT_TRUE(files.set_current_drive(3));
    EXPECT_EQ(files.current_dir(), "\\DATA");
}

TEST_F(DosFilesTest, TextModeTranslatesLineEndsAndEndOfFileComesFromAShortRead) {
    {
        auto s = files_.open("T.TXT", "wt");
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->write_text("a\nb\r\n"));
        EXPECT_EQ(s->close(), 0);
        EXPECT_EQ(s->close(), -1);
    }
    EXPECT_EQ(get_text("T.TXT"), "a\r\nb\r\r\n");
    auto t = files_.open("t.txt", "rt");
    std::string line;
    ASSERT_TRUE(t->gets(line, 160));
    EXPECT_EQ(line, "a\n");
    ASSERT_TRUE(t->gets(line, 160));
    EXPECT_EQ(line, "b\r\n");
    EXPECT_FALSE(t->eof());  // every byte read, but no read came back short yet
    EXPECT_FALSE(t->gets(line, 160));
    EXPECT_TRUE(t->eof());

    auto b = files_.open("T.TXT", "rb");
    char raw[16];
    EXPECT_EQ(b->read(raw, sizeof raw), 7u);
}

TEST_F(DosFilesTest, ReadOnlyDrivesAndFullDisksRefuseWrites) {
    fs::create_directories(host("cd"));
    put("cd/SETUP.EXE", "x");
    files_.map_drive('E', host("cd"), {.read_only = true, .free_bytes = {}});
    EXPECT_FALSE(files_.open("E:\\SETUP.EXE", "r+b"));
    EXPECT_FALSE(files_.open("E:\\NEW.TXT", "w"));
    EXPECT_TRUE(files_.open("E:\\SETUP.EXE", "rb"));

    fs::create_directories(host("small"));
    files_.map_drive('F', host("small"), {.free_bytes = 5});
    auto s = files_.open("F:\\X.BIN", "wb");
    EXPECT_EQ(s->write("1234", 4), 4u);
    EXPECT_EQ(s->write("56", 2), 0u);
    EXPECT_EQ(s->close(), -1);
    EXPECT_EQ(files_.free_space(5), 1u);
}

TEST_F(DosFilesTest, AReplacingWriteTakesThePlaceOfTheOldFileOnlyWhenComplete) {
    put("INFO.INI", "old");
    {
        auto s = files_.create_replacing("info.ini", false);
        s->write_text("new");
        EXPECT_EQ(get_text("INFO.INI"), "old");
        EXPECT_EQ(files_.list("\\").size(), 1u);  // the new version is invisible until done
    }  // dropped without close
    EXPECT_EQ(get_text("INFO.INI"), "old");
    auto s = files_.create_replacing("INFO.INI", false);
    s->write_text("new");
    EXPECT_EQ(s->close(), 0);
    EXPECT_EQ(get_text("INFO.INI"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace text_test
