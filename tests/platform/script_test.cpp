/*
 * Exercises the host-side helpers that turn outside input into something the emulated machine can
 * use: `parse_script` turns a timed script into frame-ordered commands, `quote_token` bounds what
 * an error message quotes, `JsonWriter` builds dumps, the CP437 table and `append_utf8` render the
 * text screen, and `decode_terminal_key` turns terminal bytes into make and break key bytes. The
 * key decoder consumes bytes from the front of a caller-owned string buffer. It answers Key,
 * NeedMore or Ignored, and its second argument says whether more bytes can still arrive. Script
 * errors are `ScriptError`s whose text starts with the script name and the 1-based line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "hosts/json.h"
#include "hosts/script.h"
#include "hosts/key_decoder.h"
#include "hosts/text_screen.h"

using host::ScriptCommand;

TEST(Script, ParsesEveryCommandAndSortsByFrame) {
    // Commands on the same frame keep their written order: ball before set at frame 5, and the
    // tap's release at frame 11 before the dump at 11. The seven command lines give eight commands
    // because one tap becomes a press and a release.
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
            // `rfind(prefix, 0) == 0` is a starts-with test: the search may only begin at position
            // 0.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

// Frames beyond the longest run are refused (a frame near 2^63 would wrap the run's end).
TEST(Script, FramesBeyondTheLongestRunAreRefused) {
    // 1099511627776 is 2^40, the largest frame accepted. A tap written there puts its release one
    // frame later at 2^40 + 1 and still parses, while a command written directly at 2^40 + 1 is
    // refused.
    EXPECT_EQ(host::parse_script("at 1099511627776 tap space\n").back().frame, (uint64_t(1) << 40) + 1);
    for (const char* text : {"at 1099511627777 quit\n", "at 9223372036854775806 tap space\n",
                             "at 1\nat 9223372036854775807 quit\n"}) {
        try {
            host::parse_script(text, "s");
            ADD_FAILURE() << text;
        } catch (const host::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("s:"), std::string::npos) << e.what();
        }
    }
}

// An error quotes at most 40 bytes of the bad token, control and other raw bytes escaped.
TEST(Script, ErrorsQuoteAShortSafeFormOfTheToken) {
    // The token is wrapped in single quotes.
    EXPECT_EQ(host::quote_token("nokey"), "'nokey'");
    // The nine input bytes are 'a', ESC, "[2J", 01h, FFh, a backslash and 'b'. Printable bytes
    // stay as they are, every other byte becomes \xNN, and the backslash itself is written as
    // \x5c, so a \x in the output always marks an escape.
    EXPECT_EQ(host::quote_token(std::string("a\x1b[2J\x01\xff\\b", 9)), "'a\\x1b[2J\\x01\\xff\\x5cb'");
    // Only the first 40 of the 50 bytes are quoted, and "..." after the closing quote marks the
    // cut.
    EXPECT_EQ(host::quote_token(std::string(50, 'k')), "'" + std::string(40, 'k') + "'...");
    // A five-million-byte token of BEL characters must still give a message under 250 bytes with
    // no raw BEL in it. Its first quoted byte appears escaped as \x07.
    const std::string huge = "at 1 press " + std::string(5'000'000, '\x07') + "\n";
    try {
        host::parse_script(huge, "s");
        ADD_FAILURE();
    } catch (const host::ScriptError& e) {
        const std::string what = e.what();
        EXPECT_LT(what.size(), 250u);
        EXPECT_EQ(what.find('\x07'), std::string::npos);
        EXPECT_EQ(what.rfind("s:1: unknown key '\\x07", 0), 0u) << what;
    }
}

// Commas are inserted by the writer between object members and between array elements. `key`
// followed by `begin_array` makes a member whose value is an array. Quotes and newlines inside
// strings are backslash-escaped.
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

// Printable ASCII maps to itself, high codes map to block and box-drawing characters, and 01h maps
// to a visible glyph rather than a control character.
TEST(TextScreen, CodePage437IsShownAsUnicode) {
    EXPECT_EQ(host::cp437_to_unicode('A'), U'A');
    EXPECT_EQ(host::cp437_to_unicode(0xDB), U'\u2588');
    EXPECT_EQ(host::cp437_to_unicode(0xC9), U'\u2554');
    EXPECT_EQ(host::cp437_to_unicode(0xFF), U'\u00A0');
    EXPECT_EQ(host::cp437_to_unicode(0x01), U'\u263A');
    std::string s;
    // U+2554 is 0010 0101 0101 0100 in binary. Split into 4+6+6 bits under the three-byte UTF-8
    // prefixes, that gives 1110 0010, 10 010101, 10 010100, which is E2 95 94.
    host::append_utf8(s, U'\u2554');
    EXPECT_EQ(s, "\xE2\x95\x94");
}

TEST(TerminalKeys, TypedCharactersReachTheBiosAsTyped) {
    // A folder such as C:\GAMES\PIN_2 needs the shifted characters and the backslash.
    const std::string typed = "C:\\GAMES\\PIN_2 a-b.txt";
    // Each character is decoded with no end-of-input flag and its make and break bytes are queued.
    // One frame of machine time then runs before the low byte of each BIOS key read is collected.
    // The break bytes must not add a key of their own, which the final check confirms.
    std::string in = typed;
    plat::Machine m;
    plat::KeyBytes make, brk;
    std::string got;
    while (!in.empty()) {
        if (host::decode_terminal_key(in, false, make, brk) != host::KeyDecode::Key) continue;
        m.queue_key_bytes(make);
        m.queue_key_bytes(brk);
        m.consume(plat::kUnitsPerFrame);
        while (m.bios_key_available()) got += char(m.bios_read_key() & 0xFF);
    }
    EXPECT_EQ(got, typed);
    EXPECT_FALSE(m.bios_key_available());
}

TEST(TerminalKeys, EverySequenceIsAKeyOrIgnoredNeverEsc) {
    // The bytes a terminal sends, the keys they give ("" = none), in order.
    const struct {
        // Each case is decoded as complete input (second argument true). Sequences with no key of
        // their own, such as F11, Shift+Tab or Ctrl+arrows, must vanish whole rather than come out
        // as Esc followed by letters. "\r\n" counts as one Enter, and Alt+x drops the x but keeps
        // the q after it.
        const char* what;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {"up", "down", "right", "left"}},
        {"application-mode arrows", "\x1bOA\x1bOB", {"up", "down"}},
        {"keypad Enter (application mode)", "\x1bOM", {"enter"}},
        {"Home End PgUp PgDn Ins Del", "\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
         {"home", "end", "pgup", "pgdn", "insert", "delete"}},
        {"F1 (xterm, vt100, Linux console)", "\x1bOP\x1b[11~\x1b[[A", {"f1", "f1", "f1"}},
        {"F10", "\x1b[21~", {"f10"}},
        {"F11, F12", "\x1b[23~\x1b[24~", {}},
        {"Shift+Tab", "\x1b[Z", {}},
        {"Ctrl+arrows", "\x1b[1;5A\x1b[1;5D\x1bO5C", {}},
        {"unknown sequences with long parameters", "\x1b[200~\x1b[?1;2c", {}},
        {"Alt+x then a key", "\x1bxq", {"q"}},
        {"Esc Esc", "\x1b\x1b", {"esc", "esc"}},
        {"Enter as CR, LF, CR LF", "\r\x01\n\r\n", {"enter", "enter", "enter"}},
        {"Backspace both ways, Tab", std::string("\x7f\x08\t"), {"backspace", "backspace", "tab"}},
        {"control characters and UTF-8", "\x01\x02\xc3\xa9z", {"z"}},
    };
    for (const auto& c : cases) {
        std::string in = c.bytes;
        std::vector<std::string> got;
        plat::KeyBytes make, brk;
        // The guard stops the loop after 100 calls, in case a call ever consumes no bytes.
        for (int guard = 0; !in.empty() && guard < 100; ++guard) {
            const auto d = host::decode_terminal_key(in, true, make, brk);
            if (d != host::KeyDecode::Key) continue;
            // Name the key by comparing with the named keys.
            std::string name = "?";
            // A decoded key is named by comparing only its make bytes with those of each named
            // key. Single-byte makes that match none of them are then checked against the letters
            // q and z.
            for (const char* n : {"up", "down", "right", "left", "enter", "home", "end", "pgup", "pgdn", "insert",
                                  "delete", "f1", "f10", "esc", "backspace", "tab"}) {
                plat::KeyBytes mk, bk;
                if (plat::key_bytes_for_name(n, mk, bk) && mk.n == make.n && std::equal(mk.b, mk.b + mk.n, make.b)) {
                    name = n;
                    break;
                }
            }
            if (name == "?" && make.n == 1) {
                plat::KeyBytes mk, bk;
                if (plat::key_bytes_for_char('q', mk, bk) && mk.b[0] == make.b[0]) name = "q";
                if (plat::key_bytes_for_char('z', mk, bk) && mk.b[0] == make.b[0]) name = "z";
            }
            got.push_back(name);
        }
        EXPECT_EQ(got, c.keys) << c.what;
    }
}

TEST(TerminalKeys, ASequenceSplitInTimeWaitsForItsRest) {
    plat::KeyBytes make, brk;
    std::string in = "\x1b";
    // With more input still possible, a lone Esc and then "Esc [" are held back as NeedMore. The
    // bytes stay in the buffer until "A" completes the up arrow, which empties the buffer.
    EXPECT_EQ(host::decode_terminal_key(in, false, make, brk), host::KeyDecode::NeedMore);
    in += "[";
    EXPECT_EQ(host::decode_terminal_key(in, false, make, brk), host::KeyDecode::NeedMore);
    in += "A";
    EXPECT_EQ(host::decode_terminal_key(in, false, make, brk), host::KeyDecode::Key);
    plat::KeyBytes up, up_brk;
    plat::key_bytes_for_name("up", up, up_brk);
    EXPECT_EQ(make.n, up.n);
    EXPECT_TRUE(in.empty());
    // Esc alone, once no more bytes come, is Esc; half a sequence is dropped.
    in = "\x1b";
    // With no more input to come, a lone Esc becomes the Esc key, while an incomplete "Esc [1;" is
    // Ignored and consumed.
    EXPECT_EQ(host::decode_terminal_key(in, true, make, brk), host::KeyDecode::Key);
    in = "\x1b[1;";
    EXPECT_EQ(host::decode_terminal_key(in, true, make, brk), host::KeyDecode::Ignored);
    EXPECT_TRUE(in.empty());
}
