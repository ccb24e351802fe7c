// A table program through the launcher and the harness: the served ball launched with Space.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string bin(const std::string& program) { return (fs::path(BIN_DIR) / program).string(); }

int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ball slot 0 of a state dump.
struct Ball {
    int active = 0, x = 0, y = 0, vx = 0, vy = 0;
};

Ball ball0(const std::string& json) {
    std::smatch m;
    const std::regex re(R"re("balls":\[\{"active":(\d+),"x":(-?\d+),"y":(-?\d+),"vx":(-?\d+),"vy":(-?\d+))re");
    if (!std::regex_search(json, m, re)) return {};
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
}

// A named number of a state dump.
int field(const std::string& json, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + name + "\":(-?\\d+)"))) return -99999;
    return std::stoi(m[1]);
}

TEST(MainLoopEndToEnd, LaunchRunsUpTheLaneEnterSlidesTheStripNudgesTilt) {
    const fs::path dir = fs::temp_directory_path() / ("mainloop_e2e_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "launch.txt";
    {
        std::ofstream s(script);
        s << "at 195 dump " << (dir / "served.json").string() << "\n"
          << "at 200 press space\n"
          << "at 240 release space\n"
          << "at 242 dump " << (dir / "launched.json").string() << "\n"
          << "at 255 dump " << (dir / "running.json").string() << "\n"
          << "at 300 tap enter\n"
          << "at 340 dump " << (dir / "hidden.json").string() << "\n"
          << "at 345 ball 0 150 200 0 0\n"  // out of the shooter lane, where nudges are refused
          << "at 350 press z\n"
          << "at 375 release z\n"
          << "at 376 dump " << (dir / "tilt.json").string() << "\n"
          << "at 377 quit\n";
    }
    ASSERT_EQ(run(bin("rizurov") + " plombar --headless --script " + script.string()), 0);
    const std::string launched = slurp(dir / "launched.json");
    const Ball served = ball0(slurp(dir / "served.json")), start = ball0(launched),
               running = ball0(slurp(dir / "running.json"));
    EXPECT_EQ(served.active, 1);
    EXPECT_GE(served.x, 280);
    // The launch shows the title, and the score display started right after it replaces it.
    EXPECT_NE(launched.find(R"("message":{"text":"BALL 1  PLAYER 1)"), std::string::npos) << launched;
    EXPECT_NE(launched.find(R"("sounds":[6])"), std::string::npos) << launched;
    EXPECT_NE(launched.find(R"("plunger_pull":0)"), std::string::npos) << launched;
    EXPECT_LT(start.vy, -500);
    EXPECT_EQ(running.active, 1);
    EXPECT_LT(running.y, start.y - 50) << "the ball runs up the lane";
    EXPECT_GE(running.x, 270) << "and stays in it";

    const std::string hidden = slurp(dir / "hidden.json");
    EXPECT_EQ(field(hidden, "strip_shown"), 0);
    EXPECT_EQ(field(hidden, "strip_slide"), 0);
    EXPECT_EQ(field(hidden, "split_line"), 480);
    EXPECT_EQ(field(hidden, "camera_limit"), 273);

    // Z held: a nudge every 10 frames, the third tilts.
    const std::string tilt = slurp(dir / "tilt.json");
    EXPECT_EQ(field(tilt, "tilted"), 1);
    EXPECT_NE(tilt.find(R"("message":{"text":"TILT")"), std::string::npos) << tilt;
    fs::remove_all(dir);
}

// Script errors through the launcher: a folder is no script, a bad token is quoted short
// and safe, a frame beyond the longest run is refused; the launcher adds nothing to the error.
TEST(MainLoopEndToEnd, ScriptErrorsThroughTheLauncherSayOnlyTheError) {
    const fs::path dir = fs::temp_directory_path() / ("mainloop_scripterr_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const struct {
        std::string script;
        std::string says;
    } cases[] = {
        {dir.string(), "cannot read the script " + dir.string() + "\n"},
        {write("long.txt", "at 1 press " + std::string(100000, 'q') + "\x1b\n"),
         "long.txt:1: unknown key '" + std::string(40, 'q') + "'...\n"},
        {write("far.txt", "at 10 quit\nat 9223372036854775807 tap space\n"), "far.txt:2: frame"},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "out.txt";
        const std::string command = bin("rizurov") + " plombar --headless --script '" + c.script + "' >" +
                                    out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.script;
        const std::string said = slurp(out);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("no results"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::remove_all(dir);
}

// A table that cannot run says why in its own one line, and nothing follows it: no search
// for a display or a sound device, no word about results.
TEST(MainLoopEndToEnd, AFailedStartSaysOnlyWhy) {
    const fs::path dir = fs::temp_directory_path() / ("mainloop_quiet_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const struct {
        std::string command;
        int code;
        std::string says;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " + bin("rizurov") + " plombar", 1,
#ifdef RZ_HAVE_SDL
         "cannot open a window"},
#else
         "built without a window host"},
#endif
        // The table alone refuses to run before it opens anything: no window (there is no
        // display to open one on here), no sound device.
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " + bin("plombar"), 0,
         "This can only be run through RIZUROV.EXE"},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "out.txt";
        const int status = std::system((c.command + " >" + out.string() + " 2>&1 </dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.command;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.command;
        const std::string said = slurp(out);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::remove_all(dir);
}

// The launcher, the setup and a headless table load no window library: a table loads it
// only to open a window. What the dynamic linker loads, as it says with LD_DEBUG=files.
TEST(MainLoopEndToEnd, TheLauncherAndHeadlessRunsLoadNoWindowLibraries) {
    const fs::path log = fs::temp_directory_path() / ("mainloop_libs_" + std::to_string(getpid()) + ".txt");
    for (const std::string& command : {bin("rizurov") + " --help", bin("setup") + " --help",
                                       bin("rizurov") + " plombar --headless --frames 2", bin("plombar") + " --headless"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(std::system(("LD_DEBUG=files " + command + " >/dev/null 2>" + log.string()).c_str()), 0);
        const std::string loaded = slurp(log);
        EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "the linker said nothing";
        EXPECT_EQ(loaded.find("SDL"), std::string::npos);
        EXPECT_EQ(loaded.find("rizurov-window"), std::string::npos);
    }
    fs::remove(log);
}

// A line of /proc/PID/status ("PPid:", "SigCgt:"), empty when the process is gone.
std::string proc_status(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return "";
}

// Whether a process has ended (gone, or a zombie waiting for its parent).
bool ended(pid_t pid) {
    const std::string state = proc_status(pid, "State:");
    return state.empty() || state.find('Z') != std::string::npos;
}

// The child of `parent` that runs `table` and has taken its interrupt signals over (0 when
// there is none yet).
pid_t running_table(pid_t parent, const std::string& table) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (std::atoi(proc_status(pid, "PPid:").c_str()) != parent) continue;
        // The launcher's own copy before it starts the table has the launcher's handlers.
        std::error_code ec;
        if (fs::read_symlink(e.path() / "exe", ec).filename() != table) continue;
        const std::string caught = proc_status(pid, "SigCgt:");
        if (!caught.empty() && (std::stoull(caught, nullptr, 16) >> (SIGTERM - 1) & 1)) return pid;
    }
    return 0;
}

// The launcher signalled alone, as a process manager or `kill PID` does: the signal is passed
// on, the table leaves through its exit path and the scores are printed. Signalled with its
// table (the whole process group, as Ctrl+C in a terminal does), the table takes the signal it
// gets twice as one request. Killed outright, the launcher takes its table with it.
TEST(MainLoopEndToEnd, TheTableEndsWithItsLauncher) {
    using Clock = std::chrono::steady_clock;
    const struct {
        int sig;
        bool group;
    } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGKILL, false}, {SIGINT, true},
                 {SIGTERM, true}};
    for (const auto [sig, group] : cases) {
        SCOPED_TRACE(std::string(strsignal(sig)) + (group ? " to the group" : ""));
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t launcher = fork();
        ASSERT_GE(launcher, 0);
        if (launcher == 0) {
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string rizurov = bin("rizurov");
            // Far more frames than the test lasts.
            execl(rizurov.c_str(), "rizurov", "plombar", "--headless", "--frames", "1000000000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        pid_t table = 0;
        for (const auto until = Clock::now() + std::chrono::seconds(20); !table && Clock::now() < until;) {
            table = running_table(launcher, "plombar");
            if (!table) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(table, 0) << "the table did not start";
        ASSERT_EQ(kill(group ? -launcher : launcher, sig), 0);
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (!ended(table) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(ended(table)) << "the table runs on";
        if (!ended(table)) kill(table, SIGKILL);
        std::string said;
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(launcher, &status, 0), launcher);
        if (sig == SIGKILL) continue;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        EXPECT_NE(said.find("Player 1: "), std::string::npos) << said;
    }
}

// A player who shakes on after TILT until the ball is lost: the end of the ball ends the tilt
// with its meter, so the next ball is played untilted.
TEST(MainLoopEndToEnd, ShakingOnAfterTiltDoesNotTiltTheNextBall) {
    const fs::path dir = fs::temp_directory_path() / ("mainloop_tilt_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "tilt.txt";
    {
        std::ofstream s(script);
        s << "at 200 press space\n"
          << "at 240 release space\n"
          << "at 300 ball 0 150 60 0 0\n"  // high on the playfield, where nudges count
          << "at 300 press z\n"             // held until the end: a nudge every 10 frames
          << "at 330 dump " << (dir / "tilted.json").string() << "\n"
          << "at 900 dump " << (dir / "next.json").string() << "\n"
          << "at 901 quit\n";
    }
    ASSERT_EQ(run(bin("rizurov") + " plombar --headless --script " + script.string()), 0);
    const std::string tilted = slurp(dir / "tilted.json"), next = slurp(dir / "next.json");
    EXPECT_EQ(field(tilted, "tilted"), 1);
    EXPECT_EQ(field(tilted, "ball_number"), 1);
    EXPECT_EQ(field(next, "ball_number"), 2);
    EXPECT_EQ(field(next, "tilted"), 0) << next;
    EXPECT_EQ(field(next, "tilt_meter"), 0);
    fs::remove_all(dir);
}

}  // namespace
