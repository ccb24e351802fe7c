// Runs the probe program headless with scripts and looks at what it wrote.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/terminal_host.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string out;
};

// Runs the probe with `args`, after `prefix` (an environment change) when given.
RunResult run_in(const std::string& prefix, const std::string& args) {
    const std::string cmd = prefix + " " + std::string(PROBE_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

RunResult run(const std::string& args) { return run_in("", args); }

fs::path temp_dir() {
    fs::path d = fs::temp_directory_path() / ("hosts_test_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

TEST(HeadlessHost, ScriptWritesShotDumpAndMapAndQuits) {
    const fs::path d = temp_dir();
    {
        std::ofstream s(d / "run.txt");
        s << "at 3 press esc\n"      // the probe leaves on Esc...
             "at 1 set gravity 7\n"
             "at 2 dump " << (d / "state.json").string() << "\n"
             "at 2 shot " << (d / "shot.png").string() << "\n"
             "at 2 map " << (d / "map.bin").string() << "\n";
    }
    const RunResult r = run("--headless --script " + (d / "run.txt").string());
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string json = slurp(d / "state.json");
    EXPECT_NE(json.find("\"frame\":2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"gravity\":7"), std::string::npos) << json;
    EXPECT_EQ(fs::file_size(d / "map.bin"), 128000u);

    // The PNG is 320x240 and shows the bars through the palette.
    FILE* f = std::fopen((d / "shot.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_stdio(&img, f));
    EXPECT_EQ(img.width, 320u);
    EXPECT_EQ(img.height, 240u);
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
    std::fclose(f);
    // Column 100 has colour 50: DAC (50, 36, 13) widened to 8 bits.
    const size_t at = (size_t(10) * 320 + 100) * 3;
    EXPECT_EQ(px[at], (50 << 2) | (50 >> 4));
    EXPECT_EQ(px[at + 1], (36 << 2) | (36 >> 4));
    EXPECT_EQ(px[at + 2], (13 << 2) | (13 >> 4));
    fs::remove_all(d);
}

TEST(HeadlessHost, ScriptErrorsStopTheRunAndNameTheLine) {
    const fs::path d = temp_dir();
    struct Case { std::string script, message; };
    // A frame number too large, in 213 digits, and a picture's name that cannot be written,
    // 70000 characters long: quoted short, not repeated whole.
    const std::string long_frame = std::string(200, '0') + "4584393955125";
    const std::string long_name = std::string(70000, 'x') + ".png";
    for (const Case& c : {Case{"at 1 quit\nat 2 bogus\n", ":2: unknown command"},
                          Case{"at 1 set nothing 3\n", ":1: unknown variable"},
                          Case{"at 1 ball 0 10 10 0 0\n", ":1: this program has no balls"},
                          Case{"at " + long_frame + " tap enter\n", ":1: frame '" + std::string(40, '0') + "'... is beyond"},
                          Case{"at 1 shot " + long_name + "\n", ":1: cannot write '" + std::string(40, 'x') + "'...: "}}) {
        {
            std::ofstream s(d / "bad.txt");
            s << c.script;
        }
        const RunResult r = run("--headless --script " + (d / "bad.txt").string());
        EXPECT_NE(r.code, 0) << c.script.substr(0, 80);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 300);
        EXPECT_LT(r.out.size(), 300u) << r.out.substr(0, 300);
    }
    fs::remove_all(d);
}

TEST(WindowHost, WithoutADisplayItRefusesInsteadOfPlayingUnseen) {
    // No display reachable and no video driver asked for: a clear error, not a run that
    // nobody can see (SDL would otherwise fall back to a driver that shows nothing).
    const RunResult r = run_in("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 3");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(HeadlessHost, QuitRequestAndFrameLimitEndTheRun) {
    const fs::path d = temp_dir();
    {
        std::ofstream s(d / "q.txt");
        s << "at 5 quit\n";
    }
    EXPECT_EQ(run("--headless --script " + (d / "q.txt").string()).code, 0);
    EXPECT_EQ(run("--headless --frames 30").code, 0);
    const RunResult refused = run("--headless refuse");
    EXPECT_EQ(refused.code, 0);
    EXPECT_NE(refused.out.find("refused"), std::string::npos);
    // Ctrl-C asks the program to leave through its own exit path.
    const RunResult interrupted = run("--headless --frames 100000000 interrupt");
    EXPECT_EQ(interrupted.code, 0) << interrupted.out;
    EXPECT_NE(run("--headless --frames").code, 0);      // bad host option
    EXPECT_NE(run("--headless --memfd 0").code, 0);     // not shared memory: a clear error
    fs::remove_all(d);
}

// A terminal too small for the screen says so in its last row, whole at every width: the
// longest form that fits, the size it has at its end.
TEST(TerminalHost, TheTooSmallNoteFitsItsRow) {
    const struct {
        int columns, rows;
        const char* note;
    } cases[] = {
        {80, 23, " The window is too small: the setup needs 80x25 (it is 80x23). "},
        {63, 20, " The window is too small: the setup needs 80x25 (it is 63x20). "},
        {62, 20, " Too small: the setup needs 80x25 (it is 62x20). "},
        {60, 24, " Too small: the setup needs 80x25 (it is 60x24). "},
        {40, 12, " Too small: needs 80x25, is 40x12. "},
        {20, 5, " Needs 80x25. "},
        {8, 3, " Needs 8"},
        {0, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(host::too_small_note(c.columns, c.rows), c.note) << c.columns;
}
