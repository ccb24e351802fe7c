// The table programs as the launcher and a user start them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The table programs, each run by the launcher and also started on its own from BIN_DIR.
constexpr const char* kTables[] = {"quorvel", "braskett", "temlow", "murrel", "grellin", "heskett",
                                   "zirawen", "delvane", "plombar", "vorlan", "kestrill"};

struct RunResult {
    int code;
    std::string out;
};

// Runs a shell command with stderr joined to stdout and returns everything printed. The code is −1
// if popen failed or the process did not exit normally.
RunResult run(const std::string& command) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string bin(const std::string& program) { return (fs::path(BIN_DIR) / program).string(); }

TEST(EndToEnd, LauncherRunsEachTableAndPrintsTheScores) {
    // A script named with the process id, so that concurrent runs do not share it, telling the
    // launcher "at 260 quit".
    const fs::path script = fs::temp_directory_path() / ("e2e_quit_" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream s(script);
        s << "at 260 quit\n";
    }
    for (const char* table : kTables) {
        const RunResult r =
            run(bin("rizurov") + " " + table + " --players 2 --headless --script " + script.string());
        EXPECT_EQ(r.code, 0) << table << ": " << r.out;
        // Two players who never play a ball score 0 each.
        EXPECT_EQ(r.out, "Player 1: 0\nPlayer 2: 0\n") << table;
    }
    fs::remove(script);
}

TEST(EndToEnd, StartedByHandATableRefusesAndEndsWithCodeZero) {
    for (const char* table : kTables) {
        const RunResult r = run(bin(table) + " --headless");
        EXPECT_EQ(r.code, 0) << table;
        // Started without the launcher, each table prints its refusal and still exits with code 0.
        EXPECT_EQ(r.out, "This can only be run through RIZUROV.EXE\r\n") << table;
    }
}

}  // namespace
