#include <gtest/gtest.h>
#include <unistd.h>

#include "hosts/json.h"
#include "hosts/script.h"
#include "hosts/terminal_host.h"
#include "hosts/text_screen.h"

using host::ScriptCommand;

TEST(Script, ParsesEveryCommandAndSortsByFrame) {
    const auto cmds = host::parse_script(
        "# a comment\n"
        "at 10 tap space\n"
        "at 5 ball 1 100 200 -40 0\n"
        "at 5 set gravity 4   # trailing comment\n"
        "\n"
        "at 11 dump out.json\n"
        "at 12 shot out.png\n"
        "at 12 map out.map\n"
        "at 20 quit\n");
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Ball);
    EXPECT_EQ(cmds[0].args[3], -40);
    EXPECT_EQ(cmds[1].kind, ScriptCommand::Kind::Set);
    EXPECT_EQ(cmds[2].kind, ScriptCommand::Kind::Press);
    EXPECT_EQ(cmds[2].frame, 10u);
    EXPECT_EQ(cmds[3].kind, ScriptCommand::Kind::Release);  // the tap's release, a frame later
    EXPECT_EQ(cmds[3].frame, 11u);
    EXPECT_EQ(cmds[3].key.b[0], 0xB9);
    EXPECT_EQ(cmds[4].kind, ScriptCommand::Kind::Dump);
    EXPECT_EQ(cmds[7].kind, ScriptCommand::Kind::Quit);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case { const char* text; const char* where; };
    for (Case c : {Case{"at 1 press nokey\n", "s:1:"}, Case{"\n\nat x quit\n", "s:3:"},
                   Case{"at 1 ball 7 0 0 0 0\n", "s:1:"}, Case{"at 1 quit now\n", "s:1:"},
                   Case{"at 1 jump\n", "s:1:"}, Case{"press space\n", "s:1:"},
                   Case{"at 2 set gravity\n", "s:1:"}}) {
        try {
            host::parse_script(c.text, "s");
            ADD_FAILURE() << c.text;
        } catch (const host::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

TEST(Json, WritesNestedValuesWithEscapes) {
    host::JsonWriter w;
    w.begin_object();
    w.field("text", "SAY \"HI\"\n");
    w.key("list");
    w.begin_array();
    w.value(int64_t(-1));
    w.value(true);
    w.end_array();
    w.field("n", 3);
    w.end_object();
    EXPECT_EQ(w.str(), "{\"text\":\"SAY \\\"HI\\\"\\n\",\"list\":[-1,true],\"n\":3}");
}

TEST(TextScreen, CodePage437IsShownAsUnicode) {
    EXPECT_EQ(host::cp437_to_unicode('A'), U'A');
    EXPECT_EQ(host::cp437_to_unicode(0xDB), U'\u2588');
    EXPECT_EQ(host::cp437_to_unicode(0xC9), U'\u2554');
    EXPECT_EQ(host::cp437_to_unicode(0xFF), U'\u00A0');
    EXPECT_EQ(host::cp437_to_unicode(0x01), U'\u263A');
    std::string s;
    host::append_utf8(s, U'\u2554');
    EXPECT_EQ(s, "\xE2\x95\x94");
}

TEST(TerminalHost, ReadingTheInputNeverWaits) {
    // Standard input may be a pipe whose writer stays open and silent.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    alarm(10);  // a read that waits would hang the run: end it loudly instead
    std::string in;
    host::TerminalHost::read_available(fds[0], in);
    EXPECT_EQ(in, "");
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    host::TerminalHost::read_available(fds[0], in);
    EXPECT_EQ(in, "ab");
    host::TerminalHost::read_available(fds[0], in);
    EXPECT_EQ(in, "ab");
    alarm(0);
    close(fds[0]);
    close(fds[1]);
}

TEST(TerminalHost, TypedCharactersReachTheBiosAsTyped) {
    // A folder such as C:\GAMES\PIN_2 needs the shifted characters and the backslash.
    const std::string typed = "C:\\GAMES\\PIN_2 a-b.txt";
    std::string in = typed;
    plat::Machine m;
    plat::KeyBytes make, brk;
    std::string got;
    while (!in.empty()) {
        if (!host::TerminalHost::decode_key(in, make, brk)) continue;
        m.queue_key_bytes(make);
        m.queue_key_bytes(brk);
        m.consume(plat::kUnitsPerFrame);
        while (m.bios_key_available()) got += char(m.bios_read_key() & 0xFF);
    }
    EXPECT_EQ(got, typed);
    EXPECT_FALSE(m.bios_key_available());
}

namespace {
struct QuietProgram : host::Program {
    std::string name() const override { return "quiet"; }
    bool text_mode() const override { return true; }
    void run(plat::Machine&, plat::Dos&) override {}
    void dump_state(host::JsonWriter&) override {}
    bool set_variable(std::string_view, int64_t) override { return false; }
    bool put_ball(const host::BallPut&) override { return false; }
    bool read_map(std::vector<uint8_t>&) override { return false; }
};
}  // namespace

TEST(TerminalHost, TheScreenAsTheProgramLeftItIsShownAtTheEnd) {
    // A program that clears its screen and ends without a retrace must not leave its last
    // dialog on the terminal.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(fileno(out), STDOUT_FILENO), 0);
    plat::Machine m;
    QuietProgram program;
    std::string final_screen;
    {
        host::HostOptions opt;
        host::TerminalHost h(program, m, opt);
        for (uint16_t i = 0; i < 2000; ++i) m.wr16(plat::FarPtr(0xB800, uint16_t(i * 2)), 0x1F44);
        h.on_print("");  // the dialog is shown
        for (uint16_t i = 0; i < 2000; ++i) m.wr16(plat::FarPtr(0xB800, uint16_t(i * 2)), 0x0720);
        final_screen = host::text_screen_ansi(m);
    }
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string written;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) written += char(c);
    std::fclose(out);
    const size_t at = written.rfind(final_screen);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(written.substr(at + final_screen.size()), "\x1b[0m\x1b[?25h\r\n");
}
