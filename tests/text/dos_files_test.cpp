// DOS file services on host folders.
#include <sys/stat.h>

#include <algorithm>
#include <thread>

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

TEST_F(DosFilesTest, AttributesSetOnAFileStayWithThatFile) {
    put("ZENK.INI", "x");
    put("OTHER.TXT", "y");
    fs::create_directories(host("SUB"));
    auto attributes_listed = [&] {
        std::vector<std::pair<std::string, int>> v;
        for (const auto& e : files_.list("\\")) v.emplace_back(e.name, e.attributes);
        return v;
    };
    using P = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(attributes_listed(), (P{{"OTHER.TXT", 0x20}, {"SUB", 0x10}, {"ZENK.INI", 0x20}}));
    EXPECT_TRUE(files_.set_attributes("zenk.ini", plat::dos_attr::kHidden));
    EXPECT_TRUE(files_.set_attributes("SUB", plat::dos_attr::kHidden | plat::dos_attr::kSystem));
    EXPECT_EQ(files_.attributes("C:\\ZENK.INI"), plat::dos_attr::kHidden);
    EXPECT_EQ(files_.attributes("C:\\"), plat::dos_attr::kDirectory);
    EXPECT_EQ(files_.attributes("NONE.TXT"), std::nullopt);
    // The record is no entry of the folder.
    EXPECT_EQ(attributes_listed(), (P{{"OTHER.TXT", 0x20}, {"SUB", 0x16}, {"ZENK.INI", 0x02}}));
    // Bits that cannot be kept, a missing file and the root are refused, and change nothing.
    EXPECT_FALSE(files_.set_attributes("OTHER.TXT", plat::dos_attr::kReadOnly));
    EXPECT_FALSE(files_.set_attributes("OTHER.TXT", plat::dos_attr::kDirectory));
    EXPECT_FALSE(files_.set_attributes("NONE.TXT", plat::dos_attr::kHidden));
    EXPECT_FALSE(files_.set_attributes("C:\\", plat::dos_attr::kHidden));
    EXPECT_EQ(files_.attributes("OTHER.TXT"), plat::dos_attr::kArchive);
    // A new file under the name (a replacing write) starts without them; the other entries
    // keep theirs.
    auto s = files_.create_replacing("ZENK.INI", true);
    ASSERT_TRUE(s);
    s->write_text("new");
    ASSERT_EQ(s->close(), 0);
    EXPECT_EQ(files_.attributes("ZENK.INI"), plat::dos_attr::kArchive);
    EXPECT_EQ(files_.attributes("SUB"), 0x16);
    // Back to the plain attributes: no record is left.
    EXPECT_TRUE(files_.set_attributes("SUB", 0));
    EXPECT_TRUE(files_.set_attributes("ZENK.INI", plat::dos_attr::kArchive));
    EXPECT_FALSE(fs::exists(host(".dosattr")));
    // A drive that cannot be written keeps no attributes.
    fs::create_directories(host("cd"));
    put("cd/SETUP.EXE", "x");
    files_.map_drive('E', host("cd"), {.read_only = true, .free_bytes = {}});
    EXPECT_FALSE(files_.set_attributes("E:\\SETUP.EXE", plat::dos_attr::kHidden));
    EXPECT_EQ(files_.attributes("E:\\SETUP.EXE"), plat::dos_attr::kArchive | plat::dos_attr::kReadOnly);
}

// ---------------------------------------------------------------- symbolic links

// Drive C on the folder c, beside a folder out that no DOS path may reach, with links out
// of the drive and links that stay inside it. Each case runs twice: with the kernel's
// confined lookup and with per-component opens only.
class DosLinksTest : public TextFixture, public ::testing::WithParamInterface<bool> {
protected:
    DosLinksTest() {
        fs::create_directories(host("c/data"));
        fs::create_directories(host("out/sub"));
        put("out/secret.txt", "secret");
        put("c/data/real.txt", "inside");
        // Out of the drive.
        link("c/FILE.TXT", host("out/secret.txt"));
        link("c/DIR", host("out"));
        link("c/REL", "../out");
        link("c/DANGLE.TXT", host("out/new.txt"));
        link("c/HOP", "REL");
        link("c/CHAIN", "HOP");  // inside, then out
        link("c/data/UP", "../../out");
        link("c/LOOP", "LOOP");
        // Inside it.
        link("c/INFILE.TXT", "data/real.txt");
        link("c/ABSIN", host("c/data"));
        link("c/INHOP", "data");
        link("c/CHAININ", "INHOP");
        link("c/NEWIN.TXT", "data/new.txt");
        link("c/data/BACK", "..");
        c_.map_drive('C', host("c"));
        c_.set_kernel_beneath(GetParam());
    }
    void link(std::string_view rel, const fs::path& target) { fs::create_symlink(target, host(rel)); }
    // Everything below the folder out, with file contents.
    std::vector<std::string> outside() const {
        std::vector<std::string> v;
        for (const auto& e : fs::recursive_directory_iterator(host("out"))) {
            std::string s = e.path().lexically_relative(host("out")).string();
            if (e.is_regular_file()) s += "=" + get_text(("out/" + s));
            v.push_back(s);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string read(std::string_view path) {
        auto s = c_.open(path, "rb");
        if (!s) return "(none)";
        std::string text(64, '\0');
        text.resize(s->read(text.data(), text.size()));
        return text;
    }
    plat::DosFiles c_;
};

TEST_P(DosLinksTest, LinksLeadingOutOfTheDriveAreRefusedByEveryOperation) {
    const std::vector<std::string> before = outside();
    for (const char* p : {"FILE.TXT", "DIR\\SECRET.TXT", "REL\\SECRET.TXT", "CHAIN\\SECRET.TXT",
                          "DATA\\UP\\SECRET.TXT", "DATA\\BACK\\DIR\\SECRET.TXT", "LOOP"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(c_.file_size(p), -1);
        EXPECT_EQ(read(p), "(none)");
        EXPECT_FALSE(c_.host_path(p));
    }
    for (const char* p : {"FILE.TXT", "DANGLE.TXT", "DIR\\SECRET.TXT", "DIR\\NEW.TXT", "REL\\NEW.TXT",
                          "CHAIN\\NEW.TXT", "DATA\\UP\\NEW.TXT", "LOOP"}) {
        SCOPED_TRACE(p);
        for (const char* mode : {"wb", "ab", "r+b", "w+"}) EXPECT_FALSE(c_.open(p, mode)) << mode;
        EXPECT_FALSE(c_.create_replacing(p, false));
    }
    for (const char* p : {"DIR", "REL", "CHAIN", "DATA\\UP", "LOOP"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(c_.dir_exists(p));
        EXPECT_EQ(c_.change_dir(p), -1);
        EXPECT_EQ(c_.current_dir(), "\\");
        EXPECT_TRUE(c_.list(p).empty());
        EXPECT_FALSE(c_.make_dir(std::string(p) + "\\MADE"));
    }
    // The listing shows what the links inside lead to and nothing of the links out.
    std::vector<std::string> names;
    for (const auto& e : c_.list("\\")) names.push_back(e.name + (e.attributes & plat::dos_attr::kDirectory ? "\\" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"ABSIN\\", "CHAININ\\", "DATA\\", "INFILE.TXT", "INHOP\\"}));
    EXPECT_EQ(outside(), before);
    EXPECT_EQ(outside(), (std::vector<std::string>{"secret.txt=secret", "sub"}));
}

TEST_P(DosLinksTest, LinksThatStayInsideKeepWorking) {
    EXPECT_EQ(c_.file_size("INFILE.TXT"), 6);
    for (const char* p : {"INFILE.TXT", "ABSIN\\REAL.TXT", "CHAININ\\REAL.TXT", "DATA\\BACK\\DATA\\REAL.TXT"})
        EXPECT_EQ(read(p), "inside") << p;
    EXPECT_EQ(c_.change_dir("CHAININ"), 0);
    EXPECT_EQ(c_.current_dir(), "\\CHAININ");
    EXPECT_EQ(c_.file_size("REAL.TXT"), 6);
    EXPECT_EQ(c_.change_dir(".."), 0);
    EXPECT_EQ(c_.current_dir(), "\\");
    // A replacing write through a link replaces the file it leads to and keeps the link.
    auto s = c_.create_replacing("INFILE.TXT", false);
    ASSERT_TRUE(s);
    s->write_text("new");
    EXPECT_EQ(s->close(), 0);
    EXPECT_EQ(get_text("c/data/real.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(host("c/INFILE.TXT")));
    // A link to a place not made yet makes it there.
    auto n = c_.open("NEWIN.TXT", "wb");
    ASSERT_TRUE(n);
    n->write_text("made");
    EXPECT_EQ(n->close(), 0);
    EXPECT_EQ(get_text("c/data/new.txt"), "made");
    EXPECT_TRUE(c_.make_dir("ABSIN\\MADE"));
    EXPECT_TRUE(fs::is_directory(host("c/data/MADE")));
    std::vector<std::string> names;
    for (const auto& e : c_.list("ABSIN")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BACK", "MADE", "NEW.TXT", "REAL.TXT"}));
    // A drive whose folder is itself reached through a link.
    link("clink", host("c"));
    plat::DosFiles via;
    via.map_drive('C', host("clink"));
    via.set_kernel_beneath(GetParam());
    EXPECT_EQ(via.file_size("ABSIN\\REAL.TXT"), 3);
    EXPECT_EQ(via.file_size("DIR\\SECRET.TXT"), -1);
}

INSTANTIATE_TEST_SUITE_P(Lookup, DosLinksTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Kernel" : "PerComponent"; });

// ---------------------------------------------------------------- replacing writes

TEST_F(DosFilesTest, AReplacedFileKeepsItsPermissionsAndStaleNewVersionsAreRemoved) {
    put("INFO.INI", "old");
    fs::permissions(host("INFO.INI"), fs::perms(0640));
    put(".dos-new-Ab12Cd", "left by a process that died");
    put(".dos-new-ab", "not of the pattern");
    put(".dos-new-Ab12Cd7", "not of the pattern");
    // A replacing write still going on holds its new version.
    auto busy = files_.create_replacing("OTHER.TXT", false);
    ASSERT_TRUE(busy);
    busy->write_text("other");
    auto s = files_.create_replacing("INFO.INI", false);
    ASSERT_TRUE(s);
    s->write_text("new");
    EXPECT_EQ(s->close(), 0);
    EXPECT_EQ(get_text("INFO.INI"), "new");
    EXPECT_EQ(fs::status(host("INFO.INI")).permissions(), fs::perms(0640));
    EXPECT_EQ(busy->close(), 0);
    EXPECT_EQ(get_text("OTHER.TXT"), "other");
    EXPECT_EQ(fs::status(host("OTHER.TXT")).permissions(), fs::perms(0644));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".dos-new-Ab12Cd7", ".dos-new-ab", "INFO.INI", "OTHER.TXT"}));
}

TEST_F(DosFilesTest, TwoReplacingWritesTakeTheirPlacesTogetherOrNotAtAll) {
    const struct {
        const char* what;
        bool first_exists;
        const char* failing;  // the file whose new version cannot take its place
        int result;
        bool changed;
    } cases[] = {
        {"both in place", true, "", 0, true},
        {"the second fails: the first is put back", true, "SECOND.DAT", 2, false},
        {"the second fails: a first that was new goes again", false, "SECOND.DAT", 2, false},
        {"the first fails", true, "FIRST.DAT", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(host("FIRST.DAT"));
        if (c.first_exists) put("FIRST.DAT", "old 1");
        put("SECOND.DAT", "old 2");
        const std::string failing = c.failing;
        files_.set_replace_fault([failing](const std::string& n) { return n == failing; });
        auto first = files_.create_replacing("FIRST.DAT", false);
        auto second = files_.create_replacing("SECOND.DAT", false);
        ASSERT_TRUE(first && second);
        first->write_text("new 1");
        second->write_text("new 2");
        EXPECT_EQ(plat::DosFiles::close_together(*first, *second), c.result);
        EXPECT_EQ(get_text("SECOND.DAT"), c.changed ? "new 2" : "old 2");
        if (c.first_exists || c.changed) EXPECT_EQ(get_text("FIRST.DAT"), c.changed ? "new 1" : "old 1");
        else EXPECT_FALSE(fs::exists(host("FIRST.DAT")));
        const long files = c.first_exists || c.changed ? 2 : 1;
        EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), files) << "nothing else left";
    }
    // What a writer that died left (new and old versions nobody holds) goes when asked.
    put(".dos-new-Ab12Cd", "a new version");
    put(".dos-old-Ab12Cd", "an old version");
    put(".dos-old-Ab", "not of the pattern");
    files_.remove_stale_versions("C:\\");
    EXPECT_FALSE(fs::exists(host(".dos-new-Ab12Cd")));
    EXPECT_FALSE(fs::exists(host(".dos-old-Ab12Cd")));
    EXPECT_TRUE(fs::exists(host(".dos-old-Ab")));
}

// Two programs changing the attribute record of one folder at once, each hiding files of its
// own one after another: every file ends hidden (a record read before the other program's
// change and put back after it would lose that change).
TEST_F(DosFilesTest, ProgramsSettingAttributesInOneFolderAtOnceKeepEachOthers) {
    constexpr int kFiles = 30;
    auto name = [](char program, int i) { return std::string(1, program) + std::to_string(i) + ".TXT"; };
    for (char program : {'A', 'B'})
        for (int i = 0; i < kFiles; ++i) put(name(program, i), "x");
    auto hide_all = [&](char program, int& failures) {
        plat::DosFiles files;  // a program of its own
        files.map_drive('C', root_);
        for (int i = 0; i < kFiles; ++i) failures += !files.set_attributes(name(program, i), plat::dos_attr::kHidden);
    };
    int failures_a = 0, failures_b = 0;
    std::thread a(hide_all, 'A', std::ref(failures_a));
    std::thread b(hide_all, 'B', std::ref(failures_b));
    a.join();
    b.join();
    EXPECT_EQ(failures_a + failures_b, 0);
    int hidden = 0;
    for (const auto& e : files_.list("\\")) hidden += e.attributes == plat::dos_attr::kHidden;
    EXPECT_EQ(hidden, 2 * kFiles);
}

}  // namespace
}  // namespace text_test
