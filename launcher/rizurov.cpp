// rizurov: starts a table program the way the game's launcher does. It keeps the sound
// driver's entry and the sample block in memory shared with the program, builds the
// program's command tail, waits for it and prints the scores it hands back.
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/command_tail.h"
#include "platform/machine.h"

namespace {

constexpr const char* kTables[] = {"quorvel", "braskett", "temlow", "murrel",  "grellin", "heskett",
                                   "zirawen", "delvane",  "plombar", "vorlan", "kestrill"};

void usage() {
    std::fprintf(stderr,
                 "usage: rizurov TABLE [--players 1-4 | --demo] [--balls N] [--slope -1|0|1]\n"
                 "               [--no-sound] [--music] [--no-timer] [--palette-flippers]\n"
                 "               [--headless [--script FILE] [--frames N]] [--scale N] [--fullscreen]\n"
                 "               [--no-audio] [--render-every-frame]\n"
                 "tables:");
    for (const char* t : kTables) std::fprintf(stderr, " %s", t);
    std::fprintf(stderr, "\n");
}

bool to_int(const char* s, int& v) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v);
    return ec == std::errc() && p == end;
}

std::string program_folder() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, size_t(n));
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string table = argv[1];
    bool known = false;
    for (const char* t : kTables) known |= table == t;
    if (!known) {
        std::fprintf(stderr, "rizurov: no table called '%s'\n", table.c_str());
        usage();
        return 2;
    }
    launcher::LaunchSettings s;
    std::vector<std::string> host_args;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& v, int lo, int hi) {
            if (i + 1 >= argc || !to_int(argv[i + 1], v) || v < lo || v > hi) {
                std::fprintf(stderr, "rizurov: %s needs a number from %d to %d\n", a.c_str(), lo, hi);
                return false;
            }
            ++i;
            return true;
        };
        int v = 0;
        if (a == "--players") {
            if (!number(s.players, 1, 4)) return 2;
        } else if (a == "--demo") s.demo = true;
        else if (a == "--balls") {
            if (!number(s.balls, 0, 9)) return 2;
        } else if (a == "--slope") {
            if (!number(s.slope, -1, 1)) return 2;
        } else if (a == "--no-sound") s.sound_effects = false;
        else if (a == "--music") s.music = true;
        else if (a == "--no-timer") s.no_timer = true;
        else if (a == "--palette-flippers") s.fourth_option = true;
        else if (a == "--headless" || a == "--fullscreen" || a == "--no-audio" || a == "--render-every-frame")
            host_args.push_back(a);
        else if (a == "--script") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "rizurov: --script needs a file\n");
                return 2;
            }
            host_args.push_back(a);
            host_args.push_back(argv[++i]);
        } else if (a == "--scale" || a == "--frames") {
            if (!number(v, 1, a == "--scale" ? 8 : INT_MAX)) return 2;
            host_args.push_back(a);
            host_args.push_back(std::to_string(v));
        } else {
            std::fprintf(stderr, "rizurov: unknown option '%s'\n", a.c_str());
            usage();
            return 2;
        }
    }

    int fd = -1;
    try {
        fd = plat::Memory::create_shared_file();
        plat::Machine m(fd);
        m.init_fresh_memory();
        launcher::place_launcher_blocks(m);
        s.driver_entry = launcher::kDriverEntry;
        s.sample_bank = launcher::kSampleBank;
        const std::string tail = launcher::build_command_tail(s);

        const std::string path = program_folder() + "/" + table;
        std::vector<std::string> args = {table};
        args.insert(args.end(), host_args.begin(), host_args.end());
        args.insert(args.end(), {"--memfd", std::to_string(fd), "--tail", tail});
        std::vector<char*> cargs;
        for (auto& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);

        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("rizurov: fork");
            return 1;
        }
        if (pid == 0) {
            execv(path.c_str(), cargs.data());
            std::fprintf(stderr, "rizurov: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
            _exit(127);
        }
        // Ctrl-C reaches the table too, which leaves through its exit path and writes the
        // results; the launcher waits for it and prints them.
        struct sigaction quiet {};
        quiet.sa_handler = [](int) {};
        sigaction(SIGINT, &quiet, nullptr);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "rizurov: %s stopped by signal %d\n", table.c_str(), WTERMSIG(status));
            return 128 + WTERMSIG(status);
        }
        const int code = WEXITSTATUS(status);
        if (code == 127) return code;
        const auto results = launcher::read_results(m);
        if (!results) {
            std::printf("%s: no results came back\n", table.c_str());
        } else {
            const int shown = s.demo ? 1 : s.players;
            for (int p = 0; p < shown; ++p) std::printf("Player %d: %u\n", p + 1, (*results)[size_t(p)]);
        }
        close(fd);
        return code;
    } catch (const plat::MachineFault& e) {
        std::fprintf(stderr, "rizurov: %s\n", e.what());
        return 1;
    }
}
