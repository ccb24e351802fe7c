// A table program run through the launcher with a harness script, in a folder of its own,
// and the state dumps it writes, read by field name. The including test defines BIN_DIR.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace rztest {

// A dump of the harness, read by field name.
struct Dump {
    std::string json;
    int64_t num(const std::string& name) const {
        std::smatch m;
        const std::regex re("\"" + std::regex_replace(name, std::regex(R"([\[\]])"), R"(\$&)") + R"(":(-?\d+))");
        if (!std::regex_search(json, m, re)) {
            ADD_FAILURE() << "no field " << name;
            return -1;
        }
        return std::stoll(m[1]);
    }
    std::string message() const {
        std::smatch m;
        std::regex_search(json, m, std::regex(R"re("message":\{"text":"((?:[^"\\]|\\.)*)")re"));
        return m[1];
    }
    // A field of ball slot `slot` in "balls".
    int64_t ball(int slot, const std::string& field) const {
        size_t at = json.find("\"balls\":[");
        for (int i = 0; i <= slot && at != std::string::npos; ++i) at = json.find('{', at + 1);
        std::smatch m;
        const std::string from = at == std::string::npos ? "" : json.substr(at, json.find('}', at) - at);
        if (!std::regex_search(from, m, std::regex("\"" + field + R"(":(-?\d+))"))) return -9999;
        return std::stoll(m[1]);
    }
    int64_t score() const {
        std::smatch m;
        std::regex_search(json, m, std::regex(R"("scores":\[(\d+))"));
        return std::stoll(m[1]);
    }
};

// Runs `rizurov TABLE OPTIONS --headless --script game.txt` in a folder of its own; the dumps
// "dN.json" are read by number. The folder is kept when the test failed.
class ScriptRun {
public:
    ScriptRun(const std::string& name, const std::string& table, const std::string& options,
              const std::string& script)
        : dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "game.txt") << script;
        const std::string command = "cd " + dir_.string() + " && " +
                                    (std::filesystem::path(BIN_DIR) / "rizurov").string() + " " + table + " " +
                                    options + " --headless --script game.txt 2>&1";
        FILE* p = popen(command.c_str(), "r");
        char buf[256];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        const int status = p ? pclose(p) : -1;
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~ScriptRun() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_);
    }
    Dump dump(int n) const { return dump_named("d" + std::to_string(n) + ".json"); }
    // A dump by its file name.
    Dump dump_named(const std::string& file) const {
        std::ifstream f(dir_ / file);
        std::stringstream s;
        s << f.rdbuf();
        EXPECT_FALSE(s.str().empty()) << "dump " << file;
        return Dump{s.str()};
    }
    std::string out;
    bool ok = false;

private:
    std::filesystem::path dir_;
};

// A harness script written command by command: balls put on elements, launches, dumps.
struct Script {
    std::string text;
    int frame = 0;
    int dumps = 0;  // the last number `dump_next` gave
    void at(int f, const std::string& what) { text += "at " + std::to_string(f) + " " + what + "\n"; }
    void now(const std::string& what) { at(frame, what); }
    // The ball put into `slot` at (x, y) with a speed, then `wait` frames.
    void ball(int x, int y, int vx, int vy, int wait = 25, int level = 0, int slot = 0) {
        at(frame, "ball " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(vx) + " " + std::to_string(vy) + " " + std::to_string(level));
        frame += wait;
    }
    void dump(int n) {
        at(frame, "dump d" + std::to_string(n) + ".json");
        ++frame;
    }
    // A dump numbered after the last one `dump_next` gave; returns its number.
    int dump_next() {
        dump(++dumps);
        return dumps;
    }
    // The plunger pulled for 60 frames; the dump `n` (if any) just after the launch.
    void launch(int n = 0) {
        at(frame, "press space");
        at(frame + 60, "release space");
        if (n) at(frame + 62, "dump d" + std::to_string(n) + ".json");
        frame += 160;
    }
    void drain() { ball(150, 396, 0, 200, 40); }
};

}  // namespace rztest
