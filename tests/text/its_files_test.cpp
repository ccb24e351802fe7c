// The stored form and the text form of text modules: byte-exact files, the text reading
// rules, the fatal errors and the refusal of malformed files.
#include "tests/text/fixture.h"

namespace text_test {
namespace {

// Turns hex text into bytes, reading two digits at a time in base 16 and skipping spaces and
// newlines between pairs; "0a ff" gives 10 and 255. A lone digit left at the end is dropped,
// because the loop needs two characters.
Bytes hex(std::string_view s) {
    Bytes b;
    for (size_t i = 0; i + 1 < s.size();) {
        if (s[i] == ' ' || s[i] == '\n') { ++i; continue; }
        b.push_back(uint8_t(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return b;
}

// Module SETUP: TopTitle = "Zenk Rizurov", SetupCD = "", QualityRate = "44100", "32100".
const Bytes kSetupStored = hex(
    "49 54 53 20 46 69 6c 65 1a 00 05 00 53 45 54 55 50 03 00 08 00 54 6f 70 54 69 74 6c 65 0c 00\n"
    "5a 65 6e 6b 20 52 69 7a 75 72 6f 76 07 00 53 65 74 75 70 43 44 00 00 0b 00 51 75 61 6c 69 74\n"
    "79 52 61 74 65 ff ff 05 00 34 34 31 30 30 05 00 33 32 31 30 30 ff ff");

// Each test starts with the archive layer and the module store both initialised, so files are
// looked up on disk before any archive a test opens.
class ItsFilesTest : public TextFixture {
protected:
    void SetUp() override {
        box_.box_init("", "BOX");
        its_.its_init("");
    }
    // A module as "KEY=line|line;KEY=line".
    std::string dump(std::string_view name) {
        // A module that is not found gives "(not loaded)", while a loaded one without entries
        // gives the empty string. An entry without lines shows as "K=".
        text::ItsModule* m = nullptr;
        if (its_.its_find_module(name, &m) < 0) return "(not loaded)";
        std::string s;
        for (const text::ItsEntry& e : m->entries) {
            if (!s.empty()) s += ";";
            s += e.key + "=";
            for (size_t i = 0; i < e.lines.size(); ++i) s += (i ? "|" : "") + e.lines[i];
        }
        return s;
    }
    // Loads a text file "[M]" + body (line ends written as on disk) and gives its dump.
    std::string load_text(std::string_view body) {
        // Every test body is read as module M. The newlines are turned into CRLF, so "A=\"x\"\n"
        // is stored as "[M]\r\nA=\"x\"\r\n".
        std::string file = "[M]\n" + std::string(body);
        std::string disk;
        for (char c : file) disk += c == '\n' ? std::string("\r\n") : std::string(1, c);
        put("M.TXT", disk);
        const int r = text::its_load_text(its_, "M.TXT");
        // The dump is taken before M is unloaded, so a refused load still shows whatever module it
        // left. Unloading M keeps one case from seeing the entries of the one before.
        std::string d = dump("M");
        its_.its_unload("M");
        return r == 1 ? d : "(refused) " + d;
    }
};

TEST_F(ItsFilesTest, StoredFormReadsWritesAndRoundTripsByteForByte) {
    put("SETUP.INT", kSetupStored);
    ASSERT_EQ(text::its_load_binary(its_, "SETUP.INT"), 1);
    EXPECT_EQ(dump("SETUP"), "TopTitle=Zenk Rizurov;SetupCD=;QualityRate=44100|32100");
    ASSERT_EQ(text::its_save_binary(its_, "SETUP", "OUT"), 1);
    // The target "OUT" has no extension; it gets BIN because the module has no LNG entry.
    EXPECT_EQ(get("OUT.BIN"), kSetupStored);  // no LNG key: the extension is BIN

    // Once LNG is GER, the stored form is saved with extension GER. The module is then found as
    // "setup", and the drive letter is dropped from the target's name, giving NAME.GER.
    its_.its_set("SETUP", "LNG", "GER");
    EXPECT_EQ(text::its_binary_extension(its_, "SETUP"), "GER");
    ASSERT_EQ(text::its_save_binary(its_, "setup", "C:\\NAME"), 1);
    its_.its_unload_all();
    ASSERT_EQ(text::its_load_binary(its_, "NAME.GER"), 1);
    // The LNG entry was added by its_set, so it comes last, after the three stored entries.
    EXPECT_EQ(dump("SETUP"), "TopTitle=Zenk Rizurov;SetupCD=;QualityRate=44100|32100;LNG=GER");
    // The result is 0, not a fatal error, for a module that is not loaded, a missing file, and a
    // file whose first bytes are not the stored magic.
    EXPECT_EQ(text::its_save_binary(its_, "NOTLOADED", "X"), 0);
    EXPECT_EQ(text::its_load_binary(its_, "NOSUCH.INT"), 0);
    put("TEXT.INT", "[SETUP]\r\nA=\"x\"\r\n");
    EXPECT_EQ(text::its_load_binary(its_, "TEXT.INT"), 0);  // another magic
}

// Values are written in double quotes with CRLF line ends, and entries keep the order they were
// set in.
TEST_F(ItsFilesTest, TextFormIsWrittenExactlyAndReadsBack) {
    its_.its_set("INFO", "LANGUAGE", "English");
    its_.its_set("INFO", "LANG", "10");
    its_.its_set("INFO", "LNG", "INT");
    ASSERT_EQ(text::its_save_text(its_, "INFO", "INFO"), 1);
    EXPECT_EQ(get_text("INFO.INI"), "[INFO]\r\nLANGUAGE=\"English\"\r\nLANG=\"10\"\r\nLNG=\"INT\"\r\n");

    its_.its_set("ZENK", "PINCD", "D:\\GAMES\\PIN\\");
    ASSERT_EQ(text::its_save_text(its_, "ZENK", "C:\\ZENK.INI"), 1);
    // Backslashes are written as they are, without escapes, so the value ends in \" before the
    // CRLF.
    EXPECT_EQ(get_text("ZENK.INI"), "[ZENK]\r\nPINCD=\"D:\\GAMES\\PIN\\\"\r\n");

    put("SETUP.INT", kSetupStored);
    ASSERT_EQ(text::its_load_binary(its_, "SETUP.INT"), 1);
    ASSERT_EQ(text::its_save_text(its_, "SETUP", "S.TXT"), 1);
    // Each line after the first follows a comma, a CRLF and three spaces.
    EXPECT_EQ(get_text("S.TXT"),
              "[SETUP]\r\nTopTitle=\"Zenk Rizurov\"\r\nSetupCD=\"\"\r\nQualityRate=\"44100\",\r\n   \"32100\"\r\n");
    its_.its_unload_all();
    ASSERT_EQ(its_.its_load("S.TXT"), 1);
    EXPECT_EQ(dump("SETUP"), "TopTitle=Zenk Rizurov;SetupCD=;QualityRate=44100|32100");
    EXPECT_EQ(text::its_save_text(its_, "NOTLOADED", "X"), 0);
}

// Each pair is a text body and the dump it must give. A value that is neither quoted nor in braces
// still makes the entry, with no usable line. Text in braces is split into items at line ends,
// with ';' comments and surrounding spaces removed. Inside braces a quoted line such as B="y" is
// kept raw, up to the closing brace.
TEST_F(ItsFilesTest, TextFormReadingRules) {
    struct Case { const char* body; const char* result; };
    const Case cases[] = {
        {"A=\"x\",\"y\"\n", "A=x|y"},
        {"A=\"x\",\n   \"y\"\n", "A=x|y"},
        {"A=\n\"x\"\n", "A=x"},
        {"A = ; comment\n\n  ; more\n\"x\"\n", "A=x"},
        {"A=\"x\nB=\"y\"\n", "A=x\n;B=y"},  // an unclosed quote runs to the line's end
        {"A=\"x\",\nB=\"y\"\nC=\"z\"\n", "A=x;C=z"},  // the continuation line is used up
        {"A=foo\n", "A="},
        {"A x\n", "A="},
        {"Hello world\n", "Hello="},
        {"; x\n[X]\n1abc\n\n  \"q\"\n", ""},
        {"A={\n  Name one ; comment\n}\n", "A=Name one"},
        {"A={first\nsecond}\n", "A=first|second"},
        {"A={ a ; }\nB=\"y\"\n}\n", "A=a|B=\"y\""},
        {"A={}\nB={ x } tail\n", "A=;B=x"},
        {"A=\"x\"   tail ignored\nK_1=\"\xE9t\xE9\"\n", "A=x;K_1=\xE9t\xE9"},
        {"A=\"x\",", "A=x"},  // the end of the file ends the value
        {"A={ one", "A=one"},
    };
    for (const Case& c : cases) EXPECT_EQ(load_text(c.body), c.result) << c.body;

    // Only "[" in the first column, then an identifier, starts a module.
    for (const char* first : {"M]\r\n", " [M]\r\n", "[ 1M]\r\n", "", "[NINECHARS]\r\n"}) {
        put("BAD.TXT", first + std::string("A=\"x\"\r\n"));
        EXPECT_EQ(text::its_load_text(its_, "BAD.TXT"), 0) << first;
    }
    // The name ends at the first character that cannot belong to it, so "ok" is the module and the
    // rest of the line is ignored. It is then found as "OK", because names are matched without
    // regard to case.
    put("OK.TXT", "[  ok and more\r\nA=\"x\"\r\n");
    EXPECT_EQ(text::its_load_text(its_, "OK.TXT"), 1);
    EXPECT_EQ(dump("OK"), "A=x");
}

// "A=\"" takes 3 characters and the x's 156, so the first piece of 159 ends inside the open quote.
// That quote closes at the piece's end, and Z="tail" is read as a line of its own.
TEST_F(ItsFilesTest, LongLinesAreReadInPiecesOf159Characters) {
    const std::string x156(156, 'x');
    // The first piece ends inside the quoted text; the second piece is a line of its own.
    EXPECT_EQ(load_text("A=\"" + x156 + "Z=\"tail\"\n"), "A=" + x156 + ";Z=tail");
    // A line of exactly 159 characters and its line end.
    const std::string x154(154, 'y');
    // 3 + 154 + 2 (the quote and comma) is exactly 159. The CRLF after a full piece does not break
    // the continuation onto "next".
    EXPECT_EQ(load_text("A=\"" + x154 + "\",\n\"next\"\n"), "A=" + x154 + "|next");
}

TEST_F(ItsFilesTest, BraceItemsPassThroughTheHook) {
    std::vector<std::string> seen;
    int closing = 0;
    int16_t closing_result = -1;
    // The hook gets each brace item with the module name and the current line number, and a null
    // item once the braces close. Answering 0 after setting the context's result replaces the
    // item. Answering 1 counts an error.
    its_.its_item_hook = [&](text::Its& its, const char* item) -> int16_t {
        if (!item) {
            ++closing;
            return closing_result;
        }
        seen.push_back(its.its_hook_context.module_name + ":" + item + "@" + std::to_string(its.its_line_number));
        if (std::string_view(item) == "bad") return 1;
        its.its_hook_context.result = "<" + std::string(item) + ">";
        return 0;
    };
    EXPECT_EQ(load_text("A={ one ; c\n  two }\n"), "A=<one>|<two>");
    EXPECT_EQ(seen, (std::vector<std::string>{"M:one@2", "M:two@3"}));
    EXPECT_EQ(closing, 1);
    // A hook error leaves no module behind; the closing call is not made.
    EXPECT_EQ(load_text("A={\nbad\ngood}\n"), "(refused) (not loaded)");
    EXPECT_EQ(its_.its_error_count, 1);
    EXPECT_EQ(closing, 1);
    // A closing call that answers above 0 gives 0, and the module stays loaded.
    closing_result = 1;
    put("N.TXT", "[N]\r\nA={x}\r\n");
    EXPECT_EQ(text::its_load_text(its_, "N.TXT"), 0);
    EXPECT_EQ(dump("N"), "A=<x>");
}

TEST_F(ItsFilesTest, AShortStoredFileStopsAtTheMembersEndButIsFatalOnDisk) {
    Builder five;
    // The count says 5 but only three entries follow. A null in a value's place opens a list of
    // lines, which ends at the next null; this is how K2 holds a and b.
    five.magic().str("SHORT").i16(5).str("K1").str("v1").str("K2").null().str("a").str("b").null().str("K3").str("v3");
    put("SHORT.INT", five.b);
    // On disk, reading past the end of the file is fatal and leaves no module loaded.
    EXPECT_EQ(fatal_of([&] { text::its_load_binary(its_, "SHORT.INT"); }), "freadstring 1");
    EXPECT_EQ(its_.its_find_module("SHORT"), -1);
    // The disk copy is removed so that the archive member of the same name is the one found.
    fs::remove(host("SHORT.INT"));

    Builder cut = five;
    cut.b.resize(cut.b.size() - 1);  // the last string runs past the member's end
    put("ARC.BOX", make_archive({{"SHORT.INT", five.b}, {"CUT.INT", cut.b}, {"NEXT.INT", bytes("\x01\x00Z")}}));
    ASSERT_EQ(box_.box_open("ARC.BOX"), 0);
    // As an archive member, the short module stops at the member's end and keeps its three
    // entries.
    EXPECT_EQ(text::its_load_binary(its_, "SHORT.INT"), 1);
    EXPECT_EQ(dump("SHORT"), "K1=v1;K2=a|b;K3=v3");
    its_.its_unload_all();
    // A string cut off by the member's end is fatal all the same.
    EXPECT_EQ(fatal_of([&] { text::its_load_binary(its_, "CUT.INT"); }), "freadstring 2");
    // The member was released on the way out: the archive opens the next one.
    EXPECT_TRUE(box_.box_fopen("NEXT.INT", "rb", 3));

    // A file holding only the magic fails at the name; magic plus a name fails at the missing
    // count.
    put("TINY.INT", "ITS File");
    EXPECT_EQ(fatal_of([&] { text::its_load_binary(its_, "TINY.INT"); }), "its_load_binary 4");
    Builder nocount;
    nocount.magic().str("NC");
    put("NC.INT", nocount.b);
    EXPECT_EQ(fatal_of([&] { text::its_load_binary(its_, "NC.INT"); }), "its_load_binary 5");
    EXPECT_EQ(its_.its_find_module("NC"), -1);
}

TEST_F(ItsFilesTest, MalformedStoredModulesAreRefusedWhole) {
    // Builds a file from the magic followed by whatever the body writes.
    auto module = [](auto&& body) {
        Builder b;
        b.magic();
        body(b);
        return b.b;
    };
    struct Case { const char* what; Bytes file; };
    const Case cases[] = {
        {"null name", module([](Builder& b) { b.null().i16(0); })},
        {"name of 9", module([](Builder& b) { b.str("NINECHARS").i16(0); })},
        {"count above 256", module([](Builder& b) { b.str("M").i16(257); })},
        {"null key", module([](Builder& b) { b.str("M").i16(2).str("K").str("v").null().str("v"); })},
        {"key of 46", module([](Builder& b) { b.str("M").i16(1).str(std::string(46, 'K')).str("v"); })},
        {"negative length", module([](Builder& b) { b.str("M").i16(1).str("K").i16(-2); })},
        {"negative name length", module([](Builder& b) { b.i16(-32768); })},
        {"null first line", module([](Builder& b) { b.str("M").i16(2).str("K").null().null().str("X").str("v"); })},
        {"bad length in a list", module([](Builder& b) { b.str("M").i16(1).str("K").null().str("a").i16(-7); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("BAD.INT", c.file);
        EXPECT_EQ(text::its_load_binary(its_, "BAD.INT"), 0);
        // Every slot stays empty, so a refused file leaves no partly loaded module.
        for (int i = 0; i < text::Its::kSlots; ++i) EXPECT_EQ(its_.module(i), nullptr);
    }
    // From an archive the member is released after a refusal.
    put("ARC.BOX", make_archive({{"BAD.INT", cases[3].file}, {"OTHER.INT", kSetupStored}}));
    // Removing the disk copy makes the load read the archive's member, which must be released
    // after the refusal for OTHER.INT to open.
    fs::remove(host("BAD.INT"));
    ASSERT_EQ(box_.box_open("ARC.BOX"), 0);
    EXPECT_EQ(text::its_load_binary(its_, "BAD.INT"), 0);
    EXPECT_EQ(text::its_load_binary(its_, "OTHER.INT"), 1);
}

// 256 keys fit in a module and keys may hold 45 characters. Going past either limit refuses the
// whole file.
TEST_F(ItsFilesTest, TooManyKeysOrALongKeyRefuseATextFile) {
    std::string body;
    for (int i = 0; i < 257; ++i) body += "K" + std::to_string(i) + "=\"v\"\n";
    EXPECT_EQ(load_text(body), "(refused) (not loaded)");
    EXPECT_EQ(load_text(std::string(46, 'K') + "=\"v\"\n"), "(refused) (not loaded)");
    EXPECT_EQ(load_text(std::string(45, 'K') + "=\"v\"\n"), std::string(45, 'K') + "=v");
}

TEST_F(ItsFilesTest, AnEntryWithoutAUsableFirstLineSavesAsTheEmptyText) {
    put("M.TXT", "[M]\r\nA=foo\r\nB={}\r\nC=\"c\"\r\n");
    ASSERT_EQ(text::its_load_text(its_, "M.TXT"), 1);
    // A=foo keeps one line, although that line is not usable text. Both saved forms write it as
    // the empty text, so each reload gives "A=".
    EXPECT_EQ(its_.its_line_count("M:A"), 1);
    EXPECT_STREQ(its_.its_get("M:B"), "");
    ASSERT_EQ(text::its_save_binary(its_, "M", "M.BIN"), 1);
    ASSERT_EQ(text::its_save_text(its_, "M", "M2.TXT"), 1);
    its_.its_unload_all();
    ASSERT_EQ(text::its_load_binary(its_, "M.BIN"), 1);
    EXPECT_EQ(dump("M"), "A=;B=;C=c");
    its_.its_unload_all();
    ASSERT_EQ(text::its_load_text(its_, "M2.TXT"), 1);
    EXPECT_EQ(dump("M"), "A=;B=;C=c");
}

TEST_F(ItsFilesTest, AFailedSaveLeavesThePreviousFileAndReportsFailure) {
    fs::create_directories(host("d"));
    std::ofstream(host("d/INFO.INI")) << "previous";
    std::ofstream(host("d/SETUP.BIN")) << "previous";
    // Drive D has only 12 bytes free, so the stored save runs out inside the module's name.
    files_.map_drive('D', host("d"), {.free_bytes = 12});
    its_.its_set("INFO", "LNG", "INT");
    its_.its_set("SETUP", "K", "v");
    // The disk fills up in the middle of the module's name, then in the first line.
    EXPECT_EQ(fatal_of([&] { text::its_save_binary(its_, "SETUP", "D:\\SETUP"); }), "fwritestring 3");
    // The text save fails with 0 instead of a fatal error.
    EXPECT_EQ(text::its_save_text(its_, "INFO", "D:\\INFO"), 0);
    EXPECT_EQ(get_text("d/INFO.INI"), "previous");
    EXPECT_EQ(get_text("d/SETUP.BIN"), "previous");
    // Both old files keep their content and no other file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(host("d")), fs::directory_iterator()), 2);

    // A read-only drive also makes the save give 0 and leaves the old file as it was.
    files_.map_drive('E', host("d"), {.read_only = true, .free_bytes = {}});
    EXPECT_EQ(text::its_save_text(its_, "INFO", "E:\\INFO"), 0);
    EXPECT_EQ(get_text("d/INFO.INI"), "previous");
}

}  // namespace
}  // namespace text_test
