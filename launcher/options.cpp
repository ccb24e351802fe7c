/*
 * Reads the launcher's command line into LaunchOptions. Game settings go into the command-tail
 * settings, while window and testing options are kept as strings for the table program. Exactly
 * one positional argument, the table, is matched against kTables without regard to case. Parsing
 * stops at the first help flag or the first error, and an error always comes with a message.
 */
#include "launcher/options.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace launcher {

namespace {

// True only when the whole string is a decimal int: an empty string, trailing characters, a
// leading '+' or space, or a value beyond int's range all give false.
bool to_int(const char* s, int& v) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v);
    return ec == std::errc() && p == end;
}

// Lowers only ASCII letters; other bytes pass through unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Lists the names in kTables order, comma-separated, for messages and the usage text.
std::string table_list() {
    std::string t;
    for (const char* name : kTables) {
        if (!t.empty()) t += ", ";
        t += name;
    }
    return t;
}

}  // namespace

std::string launcher_usage() {
    return "usage: rizurov TABLE [options]\n"
           "Starts a table (any case): " + table_list() + ".\n"
           "\n"
           "game:\n"
           "  --players N         1 to 4 players (default 1)\n"
           "  --demo              the table plays itself\n"
           "  --balls N           1 to 9 balls per player (default 3)\n"
           "  --slope N           -1 flatter, 0 normal, 1 steeper\n"
           "  --no-sound          no sound effects\n"
           "  --music             music on (this version has no music: effects only)\n"
           "  --no-timer          the table does not take over the timer\n"
           "  --palette-flippers  flippers drawn through the palette (the tables that have them)\n"
           "  --speaker           without the sound driver: sound effects on the PC speaker\n"
           "  The card chosen with setup counts too: \"No Sound\" plays silently, \"PC Speaker\"\n"
           "  as --speaker, a sound card through the sound driver.\n"
           "window:\n"
           "  --scale N           the picture at exactly N times 320x240 (1 to 16, default 2)\n"
           "  --fit               stretch the picture to the largest 4:3 area of the window\n"
           "  --fullscreen        full screen (Alt+Enter switches)\n"
           "  --no-audio          no sound output at all\n"
           "testing:\n"
           "  --headless          no window; with --script FILE and --frames N (docs/harness.md)\n"
           "  --render-every-frame  headless: draw every frame's picture (benchmarks)\n"
           "  -h, --help          this text\n";
}

ParseOutcome parse_launch_options(int argc, const char* const* argv, LaunchOptions& out, std::string& message) {
    LaunchSettings& s = out.settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help wins only if no earlier argument already failed; arguments after it are never
        // checked.
        if (a == "--help" || a == "-h") return ParseOutcome::Help;
        // Takes the value from the next argument and skips past it only on success; otherwise it
        // sets a message that names the option and its range.
        auto number = [&](int& v, int lo, int hi) {
            if (i + 1 >= argc || !to_int(argv[i + 1], v) || v < lo || v > hi) {
                message = a + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            ++i;
            return true;
        };
        // A scratch value for --scale and --frames, which are passed on rewritten by to_string, so
        // "007" goes out as "7".
        int v = 0;
        if (a == "--players") {
            if (!number(s.players, 1, 4)) return ParseOutcome::Error;
        } else if (a == "--demo") s.demo = true;
        else if (a == "--balls") {
            if (!number(s.balls, 1, 9)) return ParseOutcome::Error;
        } else if (a == "--slope") {
            if (!number(s.slope, -1, 1)) return ParseOutcome::Error;
        } else if (a == "--no-sound") s.sound_effects = false;
        else if (a == "--music") s.music = true;
        else if (a == "--no-timer") s.no_timer = true;
        else if (a == "--palette-flippers") s.fourth_option = true;
        else if (a == "--speaker") out.speaker = true;
        else if (a == "--headless" || a == "--fullscreen" || a == "--fit" || a == "--no-audio" ||
                 a == "--render-every-frame")
            out.host_args.push_back(a);
        else if (a == "--script") {
            if (i + 1 >= argc) {
                message = "--script needs a file";
                return ParseOutcome::Error;
            }
            out.host_args.push_back(a);
            // The next argument is taken as the file even when it starts with '-'.
            out.host_args.push_back(argv[++i]);
        } else if (a == "--scale" || a == "--frames") {
            // --frames accepts any positive int; --scale accepts 1 to 16.
            if (!number(v, 1, a == "--scale" ? 16 : INT_MAX)) return ParseOutcome::Error;
            out.host_args.push_back(a);
            out.host_args.push_back(std::to_string(v));
        } else if (!a.empty() && a[0] == '-') {
            message = "unknown option '" + a + "' (rizurov --help lists them)";
            return ParseOutcome::Error;
        } else if (!out.table.empty()) {
            message = "one table at a time: '" + out.table + "' and '" + a + "'";
            return ParseOutcome::Error;
        } else {
            // Compares in lower case and stores the lower-case name, so "Temlow" becomes "temlow";
            // an empty argument matches no table.
            const std::string name = lower(a);
            bool known = false;
            for (const char* t : kTables) known |= name == t;
            if (!known) {
                message = "no table called '" + a + "'; the tables are " + table_list();
                return ParseOutcome::Error;
            }
            out.table = name;
        }
    }
    // Options alone, with no table, are an error.
    if (out.table.empty()) {
        message = "which table? one of " + table_list();
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

}  // namespace launcher
