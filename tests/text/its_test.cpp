// The store of loaded text modules: references, lookups, setting entries, slots and
// loading by name and language.
#include "tests/text/fixture.h"

namespace text_test {
namespace {

// A stored module with the given one-line entries.
Bytes stored(std::string_view name, const std::vector<std::pair<std::string, std::string>>& entries) {
    Builder b;
    b.magic().str(name).i16(int(entries.size()));
    for (const auto& [k, v] : entries) b.str(k).str(v);
    return b.b;
}

class ItsTest : public TextFixture {
protected:
    void SetUp() override {
        box_.box_init("", "BOX");
        its_.its_init("");
        its_.its_set("SETUP", "LNG", "INT");
        its_.its_set("SETUP", "SetupCD", "");
        its_.its_set("SETUP", "Lines", "one");
    }
    text::ItsModule* setup() { return its_.module(0); }
};

TEST_F(ItsTest, ReferencesFindEntriesWithoutRegardToCase) {
    for (const char* ref : {"LNG", "SETUP:LNG", "setup:lng", "Setup:Lng"}) EXPECT_STREQ(its_.its_get(ref), "INT") << ref;
    const char* empty = its_.its_empty_text();
    EXPECT_EQ(its_.its_get("NOTLOADED:LNG"), empty);
    EXPECT_EQ(its_.its_line_count("NOTLOADED:LNG"), -1);
    EXPECT_EQ(its_.its_has("NOTLOADED:LNG"), 0);
    EXPECT_EQ(its_.its_get("Missing"), empty);
    // An empty value is present: a switch that is on.
    EXPECT_EQ(its_.its_has("SetupCD"), 1);
    EXPECT_STREQ(its_.its_get("SetupCD"), "");
    EXPECT_NE(its_.its_get("SetupCD"), empty);
    EXPECT_EQ(its_.its_line_count("SetupCD"), 1);
    // A reference with a colon holds at most 79 characters.
    EXPECT_EQ(its_.its_has("SETUP:" + std::string(73, 'X')), 0);
}

TEST_F(ItsTest, LinesAreCountedFromZeroAndSetReplacesOnlyTheFirst) {
    setup()->entries[2].lines.push_back("two");
    setup()->entries[2].lines.push_back("three");
    EXPECT_EQ(its_.its_line_count("LINES"), 3);
    EXPECT_STREQ(its_.its_get_line("LINES", 2), "three");
    EXPECT_STREQ(its_.its_get_line("LINES", -5), "one");
    EXPECT_EQ(its_.its_get_line("LINES", 3), its_.its_empty_text());
    EXPECT_EQ(its_.its_set("setup", "lines", "ONE"), 1);
    EXPECT_EQ(setup()->entries[2].key, "lines");  // the key takes the new spelling
    EXPECT_STREQ(its_.its_get_line("LINES", 0), "ONE");
    EXPECT_STREQ(its_.its_get_line("LINES", 1), "two");
    EXPECT_STREQ(its_.its_get_line("LINES", 2), "three");
    // The value may be the entry's own text.
    EXPECT_EQ(its_.its_set("SETUP", "Lines", its_.its_get("Lines")), 1);
    EXPECT_STREQ(its_.its_get("Lines"), "ONE");
}

TEST_F(ItsTest, ModulesTakeTheLowestFreeSlotAndSlotZeroAnswersBareKeys) {
    EXPECT_EQ(its_.its_set("INFO", "LNG", "GER"), 1);
    EXPECT_EQ(its_.its_find_module("info"), 1);
    EXPECT_EQ(its_.its_unload("SETUP"), 0);
    EXPECT_EQ(its_.its_unload("SETUP"), -1);
    EXPECT_EQ(its_.its_get("LNG"), its_.its_empty_text());
    EXPECT_EQ(its_.its_set("ZENK", "LNG", "ZZZ"), 1);
    EXPECT_EQ(its_.its_find_module("ZENK"), 0);
    EXPECT_STREQ(its_.its_get("LNG"), "ZZZ");

    // Names longer than 8 characters and keys longer than 45 do not fit.
    EXPECT_EQ(its_.its_create_module("NINECHARS"), -1);
    EXPECT_EQ(its_.its_set("NINECHARS", "K", "v"), 0);
    EXPECT_EQ(its_.its_set("ZENK", std::string(46, 'K'), "v"), 0);
    EXPECT_EQ(its_.its_set("ZENK", std::string(45, 'K'), "v"), 1);

    // 256 entries at most; 64 modules at most.
    for (int i = 0; i < 254; ++i)
        ASSERT_EQ(its_.its_set("ZENK", "K" + std::to_string(i), "v"), 1);
    EXPECT_EQ(its_.module(0)->count(), 256);
    EXPECT_EQ(its_.its_set("ZENK", "ONEMORE", "v"), 0);
    EXPECT_EQ(its_.its_set("ZENK", "K0", "changed"), 1);
    for (int i = 2; i < 64; ++i) ASSERT_GE(its_.its_create_module("M" + std::to_string(i)), 0);
    text::ItsModule* out = reinterpret_cast<text::ItsModule*>(1);
    EXPECT_EQ(its_.its_create_module("FULL", &out), -1);
    EXPECT_EQ(out, reinterpret_cast<text::ItsModule*>(1));  // untouched
    EXPECT_EQ(its_.its_set("FULL", "K", "v"), 0);
    its_.its_unload_all();
    EXPECT_EQ(its_.its_find_module("ZENK"), -1);
}

TEST_F(ItsTest, LoadChoosesTheReaderByExtensionAndTheFileByLanguage) {
    its_.its_unload_all();
    put("INFO.INI", "[INFO]\r\nLNG=\"INT\"\r\n");
    put("SETUP.GER", "[SETUP]\r\nLNG=\"GER\"\r\n");  // text, but its name asks for the stored form
    EXPECT_EQ(its_.its_load("info.ini"), 1);
    EXPECT_STREQ(its_.its_get("INFO:LNG"), "INT");
    EXPECT_EQ(its_.its_load("SETUP.GER"), 0);

    // Language search: the language's own extension first, then INT; disk before archive.
    put("SETUP.GER", stored("SETUP", {{"LNG", "GER (disk)"}}));
    put("ARC.BOX", make_archive({{"SETUP.GER", stored("SETUP", {{"LNG", "GER (archive)"}})},
                                 {"SETUP.INT", stored("SETUP", {{"LNG", "INT (archive)"}})},
                                 {"SETUP.FRE", stored("SETUP", {{"LNG", "FRE (archive)"}})}}));
    ASSERT_EQ(box_.box_open("ARC.BOX"), 0);
    struct Case { const char* language; const char* lng; };
    for (const Case c : {Case{"GER", "GER (disk)"}, Case{"FRE", "FRE (archive)"}, Case{"ESP", "INT (archive)"},
                         Case{"INT", "INT (archive)"}}) {
        its_.its_language_extension = c.language;
        EXPECT_EQ(its_.its_load("SETUP"), 1);
        EXPECT_STREQ(its_.its_get("SETUP:LNG"), c.lng) << c.language;
        EXPECT_EQ(its_.its_load("C:\\SETUP"), 1);  // already loaded: nothing changes
        EXPECT_STREQ(its_.its_get("SETUP:LNG"), c.lng);
        its_.its_unload("SETUP");
    }
    EXPECT_EQ(its_.its_load("NOSUCH"), 0);

    // its_init starts with the international language.
    its_.its_language_extension = "GER";
    EXPECT_EQ(its_.its_init("SETUP"), 1);
    EXPECT_EQ(its_.its_language_extension, "INT");
    EXPECT_EQ(its_.its_language_name, "International");
    EXPECT_STREQ(its_.its_get("LNG"), "INT (archive)");
}

}  // namespace
}  // namespace text_test
