// The archive format, the archive table, members as files, the name search and the path
// helpers.
#include <sys/wait.h>

#include "tests/text/fixture.h"

namespace text_test {
namespace {

// Each test starts from box_ with box_init("", "BOX") already called. read_all pulls bytes one at
// a time through getc and stops at the first negative value, which is the end of the stream.
class BoxTest : public TextFixture {
protected:
    void SetUp() override { box_.box_init("", "BOX"); }
    std::string read_all(text::BoxFile& f) {
        std::string s;
        for (int c; (c = f.getc()) >= 0;) s.push_back(char(c));
        return s;
    }
};

// The trailer sits after the member data: a 4-byte start offset, a fixed-size entry per member,
// the 9-byte magic and a 2-byte little-endian count. With no members that makes 4 + 9 + 2 = 15
// bytes.
TEST_F(BoxTest, ArchiveFixturesAreByteExact) {
    // The smallest archive: start offset, magic, no members.
    EXPECT_EQ(make_archive({}), (Bytes{0, 0, 0, 0, 'B', 'O', 'X', ' ', 'F', 'i', 'l', 'e', 0x1A, 0, 0}));
    // One member of 85 bytes at position 0: entry at 89, position at 162, size at 166.
    const Bytes a = make_archive({{"SETUP.INT", Bytes(85, 7)}});
    // 85 data bytes, then offset bytes 85..88, then an 85-byte entry from 89 to 173 (name field to
    // 161, position 162..165, size 166..169, then a further field), then the magic 174..182 and
    // the count 183..184, giving 185.
    ASSERT_EQ(a.size(), 185u);
    EXPECT_EQ(Bytes(a.begin() + 85, a.begin() + 89), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(std::string(a.begin() + 89, a.begin() + 99), std::string("SETUP.INT\0", 10));
    // Position 0, then size 85, which is 0x55, both as little-endian 32-bit values.
    EXPECT_EQ(Bytes(a.begin() + 162, a.begin() + 170), (Bytes{0, 0, 0, 0, 0x55, 0, 0, 0}));
    EXPECT_EQ(Bytes(a.end() - 2, a.end()), (Bytes{1, 0}));
}

TEST_F(BoxTest, TheArchiveIsFoundFromTheEndOfAProgramFile) {
    // SETUP.BOX is missing: the archive appended to SETUP.EXE is opened.
    Builder prog;
    prog.raw(std::string(1000, 'P'));
    // A prefix of 1000 makes the member positions count from the start of the program file, so
    // they stay right after the archive is appended behind the 1000 'P' bytes.
    prog.raw(make_archive({{"A.TXT", bytes("first")}, {"B.TXT", bytes("second")}}, 1000));
    put("SETUP.EXE", prog.b);
    text::Box box(files_);
    // No SETUP.BOX exists, so the archive that opens is the one at the end of SETUP.EXE. Its start
    // offset of 1000 shows where the appended data begins.
    EXPECT_EQ(box.box_init("SETUP", "BOX"), 0);
    EXPECT_EQ(box.slot(0).count, 2);
    EXPECT_EQ(box.slot(0).start_offset, 1000u);
    text::BoxFile f = box.box_fopen("B.TXT", "rb", 3);
    ASSERT_TRUE(f.is_member());
    EXPECT_EQ(read_all(f), "second");
    EXPECT_TRUE(box.box_feof(f));

    // Both missing, or no valid trailer: the start-up fails.
    text::Box none(files_);
    put("OTHER.EXE", "not an archive at all");
    EXPECT_LT(none.box_init("NOTHING", "BOX"), 0);
    // The results tell the failures apart: a file without a valid trailer gives -3, and a file
    // that cannot be opened gives -2.
    EXPECT_EQ(none.box_open("OTHER.EXE"), -3);
    EXPECT_EQ(none.box_open("MISSING.BOX"), -2);
}

TEST_F(BoxTest, BoxpackBuildsAndAppendsArchivesWithPositionsForThePrefix) {
    put("src/setup.int", "english");
    put("src/SETUP.GER", "deutsch");
    put("SETUP.EXE", std::string(4321, 'x'));
    const std::string tool = BOXPACK_PATH;
    const std::string archive = host("SETUP.BOX").string();
    // The tool stores the lower-case file name setup.int as SETUP.INT, as the check on the first
    // directory entry shows.
    ASSERT_EQ(std::system((tool + " " + archive + " " + host("src/setup.int").string() + " " +
                           host("src/SETUP.GER").string()).c_str()), 0);
    ASSERT_EQ(std::system((tool + " --append " + host("SETUP.EXE").string() + " " + archive).c_str()), 0);
    fs::remove(host("SETUP.BOX"));
    EXPECT_EQ(box_.box_open("SETUP.EXE"), 0);
    // Appending puts the archive behind the 4321 bytes of SETUP.EXE. SETUP.BOX is removed first,
    // so this start offset can only come from the program file.
    EXPECT_EQ(box_.slot(0).start_offset, 4321u);
    EXPECT_EQ(box_.slot(0).directory[0].name, "SETUP.INT");
    text::BoxFile f = box_.box_fopen("SETUP.GER", "rb", 0);
    EXPECT_EQ(read_all(f), "deutsch");
    // Names that are no 8.3 names are refused.
    put("src/toolongname.text", "x");
    EXPECT_NE(std::system((tool + " " + archive + " " + host("src/toolongname.text").string() + " 2>/dev/null").c_str()), 0);
    // A folder is no file: refused with a message, not a crash.
    put("src/FOLDER/inside", "x");
    const int rc = std::system((tool + " " + archive + " " + host("src/FOLDER").string() + " 2>/dev/null").c_str());
    // The exit status must be exactly 1, so a crash or a signal fails the test.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
}

TEST_F(BoxTest, KindsChooseBetweenDiskAndArchives) {
    put("SETUP.BOX", make_archive({{"SETUP.GER", bytes("member")}, {"ONLY.ARC", bytes("arc")}}));
    ASSERT_EQ(box_.box_open("SETUP.BOX"), 0);
    put("setup.ger", "disk file");
    // Kind 1 looks only on disk, kind 0 only in the archive, and kind 3 tries the disk first and
    // then the archive. Sizes are -1 when nothing is found; "disk file" has 9 bytes and "member"
    // has 6.
    struct Case { const char* name; int kind; int32_t size; const char* content; };
    const Case cases[] = {
        {"SETUP.GER", 1, 9, "disk file"}, {"SETUP.GER", 3, 9, "disk file"}, {"SETUP.GER", 0, 6, "member"},
        {"ONLY.ARC", 1, -1, nullptr},     {"ONLY.ARC", 3, 3, "arc"},        {"ONLY.ARC", 2, 3, "arc"},
        {"C:\\ANY\\DIR\\ONLY.ARC", 3, 3, "arc"},  // a member is found by the last component
        {"NONE.TXT", 3, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(box_.box_file_size(c.name, c.kind), c.size);
        text::BoxFile f = box_.box_fopen(c.name, "rb", c.kind);
        ASSERT_EQ(bool(f), c.content != nullptr);
        if (c.content) {
            EXPECT_EQ(read_all(f), c.content);
        }
    }
}

TEST_F(BoxTest, OneMemberOfAnArchiveAtATimeAndReleasedOnce) {
    put("SETUP.BOX", make_archive({{"A.INT", bytes("aaaa")}, {"EMPTY.INT", {}}, {"B.INT", bytes("bb")}}));
    ASSERT_EQ(box_.box_open("SETUP.BOX"), 0);
    text::BoxFile a = box_.box_fopen("A.INT", "rb", 3);
    int slot = -1, member = -1;
    // A.INT is the first entry of the directory, so its member index is 0.
    EXPECT_EQ(box_.box_slot_of_stream(a, &slot, &member), 0);
    EXPECT_EQ(member, 0);
    // A second member of any open archive cannot be opened while A.INT is still held, and the
    // attempt ends in this fatal error.
    EXPECT_EQ(fatal_of([&] { box_.box_fopen("B.INT", "rb", 3); }), "Attempted to open two BOX files simultaneously.");
    EXPECT_EQ(box_.box_fclose(a), 0);
    // The first release frees the stream. After it the stream maps to no slot, so a second release
    // returns -1.
    EXPECT_EQ(box_.box_fclose(a), -1);  // a second release changes nothing
    EXPECT_EQ(box_.box_slot_of_stream(a, &slot, &member), -1);
    {
        text::BoxFile e = box_.box_fopen("EMPTY.INT", "rb", 3);
        EXPECT_TRUE(box_.box_feof(e));  // a member of size 0 is at its end at once
    }  // released when dropped
    text::BoxFile b = box_.box_fopen("B.INT", "rb", 3);
    ASSERT_TRUE(b);
    // A missing name while B.INT is open gives an empty handle, not the two-open fatal error.
    text::BoxFile stale = box_.box_fopen("NONE.INT", "rb", 3);
    EXPECT_FALSE(stale);
    box_.box_close_all();
    EXPECT_EQ(b.getc(), -1);  // the archive went away: nothing more is read
}

TEST_F(BoxTest, MemberReadsStopAtTheMembersEnd) {
    put("T.BOX", make_archive({{"A.TXT", bytes("line one\r\nline two")}, {"B.TXT", bytes("NEXT")}}));
    ASSERT_EQ(box_.box_open("T.BOX"), 0);
    {
        text::BoxFile f = box_.box_fopen("A.TXT", "rb", 0);
        char buf[64];
        // Reads end at the 18 bytes of A.TXT ("line one" + CRLF + "line two") even with a 64-byte
        // buffer. The bytes of B.TXT that follow in the archive are never returned.
        EXPECT_EQ(f.read(buf, sizeof buf), 18u);
        EXPECT_EQ(f.read(buf, sizeof buf), 0u);
    }
    text::BoxFile f = box_.box_fopen("A.TXT", "rt", 0);
    std::string line;
    ASSERT_TRUE(f.gets(line, 160));
    // In "rt" mode CRLF becomes a single newline. The last line has no line end, and a third gets
    // reports the end.
    EXPECT_EQ(line, "line one\n");  // read in text mode, as from disk
    ASSERT_TRUE(f.gets(line, 160));
    EXPECT_EQ(line, "line two");
    EXPECT_FALSE(f.gets(line, 160));
}

TEST_F(BoxTest, BadArchivesAreRefusedAndLeaveTheSlotFree) {
    const Bytes good = make_archive({{"A.TXT", bytes("abc")}});
    auto patched = [&](size_t at, std::initializer_list<uint8_t> v) {
        Bytes b = good;
        for (uint8_t x : v) b.at(at++) = x;
        return b;
    };
    // The member data "abc" fills 3 bytes and the start offset 4 more, so the only directory entry
    // begins at byte 7. Its position field is at entry + 73 and its size field at entry + 77.
    const size_t entry = 3 + 4;
    struct Case { const char* what; Bytes archive; int result; };
    // good.size() - 11 is the first magic byte and good.size() - 2 the count. 0xFFFF read as a
    // signed 16-bit count is -1, and 0x40 asks for 64 entries. A size of 4 at position 0 reaches
    // into the directory at byte 3. Trailer faults give -3 and directory faults give -1.
    const Case cases[] = {
        {"shorter than the trailer", bytes("BOX File\x1A"), -3},
        {"another magic", patched(good.size() - 11, {'X'}), -3},
        {"negative count", patched(good.size() - 2, {0xFF, 0xFF}), -1},
        {"count beyond the file", patched(good.size() - 2, {0x40, 0}), -1},
        {"member past the directory", patched(entry + 77, {4}), -1},
        {"position past the file", patched(entry + 73, {0, 0, 0, 0x80}), -1},
        {"name without its NUL", patched(entry, {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'}), -1},
        {"name with a path", patched(entry, {'.', '.', '\\', 'X'}), -1},
        {"name with a drive", patched(entry, {'C', ':', 'X'}), -1},
        {"name with a slash", patched(entry, {'A', '/', 'B'}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("BAD.BOX", c.archive);
        EXPECT_EQ(box_.box_open("BAD.BOX"), c.result);
        // Every refused archive must leave slot 0 without a stream, so the good archive opened
        // afterwards still gets it.
        EXPECT_FALSE(box_.slot(0).stream);
    }
    put("GOOD.BOX", good);
    EXPECT_EQ(box_.box_open("GOOD.BOX"), 0);
}

TEST_F(BoxTest, TheNameSearchMergesDiskAndArchivesWithoutDuplicates) {
    put("SETUP.EXE", "program");
    put("setup.int", "disk copy");
    put("SETUP", "no extension");
    fs::create_directories(host("SETUP.DIR"));
    put("ARC.BOX", make_archive({{"SETUP.INT", bytes("a")}, {"SETUP.GER", bytes("b")}, {"OTHER.TXT", bytes("c")}}));
    ASSERT_EQ(box_.box_open("ARC.BOX"), 0);
    auto all = [&](std::optional<std::string> n) {
        std::vector<std::string> v;
        // Collects names until box_find_next returns an empty optional.
        for (; n; n = box_.box_find_next()) v.push_back(*n);
        return v;
    };
    // Kind 3 lists the disk names first and then the archive names, leaving out the archive's
    // SETUP.INT that the disk already gave. SETUP has no dot and does not match "SETUP.*", and the
    // folder SETUP.DIR is not listed.
    EXPECT_EQ(all(box_.box_find_first("SETUP.*", 3)), (std::vector<std::string>{"SETUP.EXE", "SETUP.INT", "SETUP.GER"}));
    EXPECT_EQ(all(box_.box_find_first("SETUP.*", 1)), (std::vector<std::string>{"SETUP.EXE", "SETUP.INT"}));
    EXPECT_EQ(all(box_.box_find_first("setup.*", 0)), (std::vector<std::string>{"SETUP.INT", "SETUP.GER"}));
    // A pattern with a drive or folder matches no member, because members are named by their bare
    // names.
    EXPECT_EQ(all(box_.box_find_first("C:\\SETUP.*", 0)), std::vector<std::string>{});  // members have no folder
    EXPECT_EQ(all(box_.box_find_first("C:\\SETUP.*", 3)), (std::vector<std::string>{"SETUP.EXE", "SETUP.INT"}));

    // At most 100 names.
    for (int i = 0; i < 101; ++i) put("many/F" + std::to_string(1000 + i) + ".DAT", "x");
    const auto many = all(box_.box_find_first("MANY\\*.DAT", 3));
    ASSERT_EQ(many.size(), 100u);
    // Of the 101 files F1000..F1100, the search stops after 100 names, so F1100 is left out.
    EXPECT_EQ(many.back(), "F1099.DAT");
}

TEST(WildcardMatch, Cases) {
    struct Case { const char* name; const char* pattern; bool match; };
    // Matching ignores case, and * may match nothing. ? needs exactly one character, and the whole
    // name must be used up. "AAAB" against "*AB" needs * to try more than its first place.
    const Case cases[] = {
        {"VDRVSB.MUS", "VDRV*.MUS", true}, {"vdrvsb.mus", "VDRV*.MUS", true}, {"VDRV.MUS", "VDRV*.MUS", true},
        {"SETUP", "SETUP.*", false},       {"SETUP.INT", "S?TUP.INT", true}, {"SETUP.IN", "SETUP.IN?", false},
        {"A.B", "*", true},                {"A.B.C", "*.C", true},           {"ABC", "A*B*C", true},
        {"ACBX", "A*B", false},             {"", "*", true},                  {"X", "", false},
        {"AAAB", "*AB", true},             {"SETUP.INT", "setup.int", true},
    };
    for (const Case& c : cases) EXPECT_EQ(text::wildcard_match(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(PathHelpers, SplitPathAndDefaultExtension) {
    struct Case { const char* path; const char* dir; const char* name; const char* ext; };
    // The directory part keeps its drive and trailing backslash. The extension starts at the first
    // dot of the last component, so "A.B.C" gives B.C, and dots in folder names are ignored.
    const Case cases[] = {
        {"C:\\GAME\\SETUP.INT", "C:\\GAME\\", "SETUP", "INT"}, {"C:SETUP", "C:", "SETUP", ""},
        {"A.B.C", "", "A", "B.C"},                             {"\\X.Y\\Z", "\\X.Y\\", "Z", ""},
    };
    for (const Case& c : cases) {
        const text::PathParts p = text::split_path(c.path);
        EXPECT_EQ(p.directory, c.dir);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.extension, c.ext);
    }
    EXPECT_EQ(text::add_default_extension("NAME", "BOX"), "NAME.BOX");
    EXPECT_EQ(text::add_default_extension("NAME", ".INI"), "NAME.INI");
    EXPECT_EQ(text::add_default_extension("NAME.TXT", "BOX"), "NAME.TXT");
    // The result is unchanged although its only dot is in a folder name, unlike split_path, which
    // would see no extension here.
    EXPECT_EQ(text::add_default_extension("C:\\GAME.V2\\INFO", ".INI"), "C:\\GAME.V2\\INFO");
}

TEST_F(BoxTest, ChangeDirectorySelectsDrivesAndFolders) {
    plat::DosFiles& files = two_drives();
    fs::create_directories(host("c/GAMES"));
    fs::create_directories(host("d/PIN"));
    text::Box box(files);
    EXPECT_EQ(box.change_directory("D:\\PIN\\"), 0);
    // Drives are numbered from A = 0, so C is 2 and D is 3.
    EXPECT_EQ(files.current_drive(), 3);
    EXPECT_EQ(box.change_directory("C:\\"), 0);  // selects drive C only
    EXPECT_EQ(files.current_drive(), 2);
    // Selecting C with "C:\\" leaves D's current folder at \PIN. The trailing backslash is not
    // kept in the stored folder.
    EXPECT_EQ(files.current_dir(3), "\\PIN");
    EXPECT_EQ(box.change_directory("\\GAMES\\"), 0);
    EXPECT_EQ(files.current_dir(), "\\GAMES");
    EXPECT_EQ(box.change_directory("d:"), 0);  // a lower-case letter names the same drive
    EXPECT_EQ(files.current_drive(), 3);
    // No such drive, no such folder, or a path too long to keep: nothing changes.
    EXPECT_EQ(box.change_directory("Q:\\GAMES"), -1);
    EXPECT_EQ(box.change_directory("\\NOWHERE"), -1);
    // An 80-character component is refused like a missing drive or folder, so drive D and its
    // folder \PIN stay selected.
    EXPECT_EQ(box.change_directory("C:\\" + std::string(80, 'A')), -1);
    EXPECT_EQ(files.current_drive(), 3);
    EXPECT_EQ(files.current_dir(), "\\PIN");
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

TEST_F(BoxTest, TheProgramSuppliesTheFatalErrorRoutineAndTheExitHandlers) {
    std::vector<std::string> fatal;
    std::vector<std::function<void()>> handlers;
    // Fatal errors and exit handlers go to the two lambdas here instead of the program's own, so
    // the test can see each of them.
    text::Box box(files_, {.fatal_error = [&](const std::string& m) { fatal.push_back(m); },
                           .at_exit = [&](std::function<void()> h) { handlers.push_back(std::move(h)); }});
    text::Its its(box);
    put("A.BOX", make_archive({{"X.INT", {}}, {"Y.INT", {}}}));
    EXPECT_EQ(box.box_init("A", "BOX"), 0);
    its.its_init("");
    its.its_set("M", "K", "v");
    // Two exit handlers are registered by the calls of box_init, its_init and its_set.
    ASSERT_EQ(handlers.size(), 2u);
    text::BoxFile x = box.box_fopen("X.INT", "rb", 3);
    // Box throws FatalError even though the supplied routine returned normally.
    EXPECT_THROW(box.box_fopen("Y.INT", "rb", 3), text::FatalError);  // the routine returned
    EXPECT_EQ(fatal, (std::vector<std::string>{"Attempted to open two BOX files simultaneously."}));
    // Runs the handlers last-registered first, as at program exit. After that the module store has
    // lost module M and the box system is closed.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
    EXPECT_EQ(its.its_find_module("M"), -1);
    EXPECT_FALSE(box.box_system_open());
}

}  // namespace
}  // namespace text_test
