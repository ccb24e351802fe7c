// The test harness script: one command per line, '#' starts a comment.
//   at FRAME press KEY | release KEY | tap KEY
//   at FRAME ball SLOT X Y VX VY [LEVEL]
//   at FRAME set NAME VALUE
//   at FRAME dump FILE | shot FILE.png | map FILE
//   at FRAME quit
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/quote.h"
#include "platform/machine.h"

namespace host {

// The latest frame a script may name, and the most a run may last (--frames).
constexpr int64_t kMaxFrame = int64_t(1) << 40;

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    enum class Kind { Press, Release, Ball, Set, Dump, Shot, Map, Quit };
    int line = 0;
    uint64_t frame = 0;
    Kind kind = Kind::Quit;
    plat::KeyBytes key;          // Press/Release: the bytes to send
    std::string text;            // Set: name; Dump/Shot/Map: file; Press/Release: key name
    int64_t args[6] = {0, 0, 0, 0, 0, 0};  // Ball: slot x y vx vy level; Set: value
};

// Parses a script; throws ScriptError naming the line ("script:LINE: ...").
// The commands come back sorted by frame, keeping the order of the file within a frame
// (a tap becomes a press at FRAME and a release at FRAME + 1).
std::vector<ScriptCommand> parse_script(std::string_view text, const std::string& name = "script");

}  // namespace host
