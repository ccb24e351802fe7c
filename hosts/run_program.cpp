/*
 * Turns a program's command line into a run. Host options are parsed first, and the words left
 * over become the DOS command tail. An optional harness script is then read and parsed. Next a
 * machine is built, and a headless, terminal or window host is attached to it before the program
 * runs. The exit code is the program's DOS exit code; option and script errors give 2, a window
 * that cannot open gives 1, a host abort gives its own code (2 when that is zero) and a machine
 * fault gives 3.
 */
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "hosts/host_base.h"
#include "hosts/program.h"
#include "hosts/terminal_host.h"
#include "hosts/window_host.h"
#include "platform/audio.h"
#include "platform/dos.h"

namespace host {

namespace {

// Accepts only a whole integer: an empty string, a leading '+' or trailing text such as "12x"
// fails.
bool parse_int(const char* s, int64_t& v) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v);
    return ec == std::errc() && p == end;
}

enum class Parsed { Run, Help, Error };

// Parses the host options; the rest of the command line is the DOS command tail.
Parsed parse_options(int argc, char** argv, HostOptions& o) {
    int i = 1;
    std::vector<std::string> words;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the next argument as a number within lo..hi and consumes it. On a missing,
        // malformed or out-of-range value it prints the accepted range and returns false.
        auto value = [&](int64_t& v, int64_t lo, int64_t hi) {
            if (i + 1 >= argc || !parse_int(argv[i + 1], v) || v < lo || v > hi) {
                std::fprintf(stderr, "%s: %s needs a number from %lld to %lld\n", argv[0], a.c_str(),
                             static_cast<long long>(lo), static_cast<long long>(hi));
                return false;
            }
            ++i;
            return true;
        };
        int64_t v = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--no-audio") o.audio = false;
        else if (a == "--render-every-frame") o.render_every_frame = true;
        else if (a == "--fit") o.fit = true;
        else if (a == "--script") {
            if (i + 1 >= argc) { std::fprintf(stderr, "%s: --script needs a file\n", argv[0]); return Parsed::Error; }
            o.script_path = argv[++i];
        } else if (a == "--frames") {
            if (!value(v, 1, kMaxFrame)) return Parsed::Error;
            o.frames = v;
        } else if (a == "--scale") {
            if (!value(v, 1, kMaxScale)) return Parsed::Error;
            o.scale = int(v);
        } else if (a == "--memfd") {
            if (!value(v, 0, 1 << 20)) return Parsed::Error;
            o.memfd = int(v);
        } else if (a == "--tail") {
            if (i + 1 >= argc) { std::fprintf(stderr, "%s: --tail needs a text\n", argv[0]); return Parsed::Error; }
            o.have_tail = true;
            o.tail = argv[++i];
        } else if (a == "--help" || a == "-h") {
            return Parsed::Help;
        } else if (a == "--") {
            // Everything after "--" is tail, even words that look like host options.
            for (++i; i < argc; ++i) words.emplace_back(argv[i]);
            break;
        } else {
            // The first word that is not a host option starts the command tail.
            for (; i < argc; ++i) words.emplace_back(argv[i]);
            break;
        }
    }
    // An explicit --tail wins, and any leftover words are then dropped. Otherwise the words "a"
    // and "b" give the tail " a b".
    if (!o.have_tail) {
        // As DOS hands it over: the words after the program name, with the leading blank.
        for (const auto& w : words) o.tail += " " + w;
    }
    return Parsed::Run;
}

}  // namespace

std::string Program::usage() const {
    const std::string n = name();
    return "usage: " + n + " [host options] [--tail TEXT | [--] WORD...]\n"
           "A table program: start it with the launcher, rizurov " + n + " (rizurov --help lists\n"
           "the game's options). The words after the host options are its DOS command tail.\n"
           "host options:\n"
           "  --scale N           the picture at exactly N times 320x240 (1 to 16, default 2)\n"
           "  --fit               stretch the picture to the largest 4:3 area of the window\n"
           "  --fullscreen        full screen (Alt+Enter switches)\n"
           "  --no-audio          no sound output at all\n"
           "  --headless          no window; with --script FILE and --frames N (docs/harness.md)\n"
           "  --render-every-frame  headless: draw every frame's picture (benchmarks)\n"
           "  --memfd N           the machine's memory, shared with the launcher\n"
           "  -h, --help          this text\n";
}

int run_program(int argc, char** argv, Program& program) {
    HostOptions opt;
    switch (parse_options(argc, argv, opt)) {
        case Parsed::Help: std::fputs(program.usage().c_str(), stdout); return 0;
        case Parsed::Error: return 2;
        case Parsed::Run: break;
    }
    std::vector<ScriptCommand> script;
    if (!opt.script_path.empty()) {
        std::error_code ec;
        std::ifstream f;
        // A directory is never opened, so it is reported as an unreadable script instead of being
        // read as one.
        if (!std::filesystem::is_directory(opt.script_path, ec)) f.open(opt.script_path, std::ios::binary);
        if (!f.is_open()) {
            std::fprintf(stderr, "%s: cannot read the script %s\n", argv[0], opt.script_path.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        try {
            // The path is passed so that parse errors name the file and the line.
            script = parse_script(ss.str(), opt.script_path);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    try {
        std::unique_ptr<plat::Machine> m;
        // With --memfd the machine is built on the launcher's shared memory. The descriptor is
        // closed here once the machine has been built from it.
        if (opt.memfd >= 0) {
            m = std::make_unique<plat::Machine>(opt.memfd);
            close(opt.memfd);
        } else {
            m = std::make_unique<plat::Machine>();
        }
        plat::Dos dos(*m);
        // The tail goes in before refuses_to_start, which judges the command tail already in the
        // machine.
        dos.setup_psp(opt.tail);
        // A program that refuses its command line says so without a window or a screen.
        if (program.refuses_to_start(*m, dos)) opt.headless = true;

        std::unique_ptr<HostBase> h;
        if (opt.headless) {
            // A headless run needs an end: with no script and no --frames it runs 600 frames.
            if (opt.frames < 0 && script.empty()) opt.frames = 600;
            if (opt.frames < 0) {
                bool has_quit = false;
                // Without a quit command the run stops one frame after the last command. The
                // script is sorted by frame, so back() is the latest: a last command at frame 300
                // gives 301 frames. The script cannot be empty here, because the empty case was
                // settled above.
                for (const auto& c : script) has_quit |= c.kind == ScriptCommand::Kind::Quit;
                if (!has_quit) opt.frames = int64_t(script.back().frame) + 1;
            }
            h = std::make_unique<HostBase>(program, *m, opt);
        } else if (program.text_mode()) {
            // The terminal is taken when the program first needs its screen.
            h = std::make_unique<TerminalHost>(program, *m, opt);
        } else {
#ifdef RZ_HAVE_SDL
            auto w = std::make_unique<WindowHost>(program, *m, opt);
            std::string err;
            if (!w->open(err)) {
                std::fprintf(stderr, "%s: %s (use --headless to run without a window)\n", argv[0], err.c_str());
                return 1;
            }
            h = std::move(w);
#else
            std::fprintf(stderr, "%s: built without a window host; use --headless\n", argv[0]);
            return 1;
#endif
        }
        h->load_script(std::move(script));
        HostBase::catch_interrupt();
        m->set_host(h.get());
        int code = 0;
        try {
            program.run(*m, dos);
            // A program that returns from run without calling the exit service ends with code 0; a
            // DOS exit carries its own code.
            code = 0;
        } catch (const plat::DosExit& e) {
            code = e.code;
        }
        // The machine outlives the host, since it is declared first. The audio sink and host
        // pointers are therefore cleared while the host still exists, so the machine keeps no
        // pointer to a destroyed host.
        m->audio().set_sink(nullptr);
        m->set_host(nullptr);
        return code;
    } catch (const plat::HostAbort& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.reason.c_str());
        // A host abort, such as a second window close, prints its reason. A zero code becomes 2 so
        // the failure still shows in the exit status.
        return e.code ? e.code : 2;
    } catch (const plat::MachineFault& e) {
        std::fprintf(stderr, "%s: machine fault: %s\n", argv[0], e.what());
        return 3;
    }
}

}  // namespace host
