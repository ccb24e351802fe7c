/*
 * Turns harness script text into a list of commands. Each line is cut at '#', split on whitespace
 * and checked against the form 'at FRAME COMMAND ARGS'. It then becomes one command, or two for a
 * tap. The first bad line throws a ScriptError naming the script and the line, and the finished
 * list is stably sorted by frame.
 */
#include "hosts/script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace host {

namespace {
// Accepts only a complete integer: '-' is allowed, but not '+' or any surrounding text.
bool to_int(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::vector<ScriptCommand> parse_script(std::string_view text, const std::string& name) {
    std::vector<ScriptCommand> out;
    int line_no = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline be read. The loop ends after the line that reaches
    // the end of the text.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        ++line_no;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        // Splitting on whitespace also drops a trailing '\r', so files with CRLF line ends parse
        // the same way.
        for (std::string t; in >> t;) w.push_back(t);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) -> ScriptError {
            return ScriptError(name + ":" + std::to_string(line_no) + ": " + why);
        };
        int64_t frame = 0;
        if (w.size() < 3 || w[0] != "at") throw fail("expected 'at FRAME COMMAND ...'");
        if (!to_int(w[1], frame) || frame < 0) throw fail("bad frame number " + quote_token(w[1]));
        if (frame > kMaxFrame) throw fail("frame " + quote_token(w[1]) + " is beyond the last frame a run may reach (2^40)");
        ScriptCommand c;
        c.line = line_no;
        c.frame = uint64_t(frame);
        const std::string& cmd = w[2];
        // Counts the arguments after the command word. 'at 5 ball 0 1 2 3' has four, so need(5, 6)
        // rejects it.
        auto need = [&](size_t lo, size_t hi) {
            if (w.size() < lo + 3 || w.size() > hi + 3)
                throw fail(quote_token(cmd) + " takes " +
                           (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                           " argument(s)");
        };
        if (cmd == "press" || cmd == "release" || cmd == "tap") {
            need(1, 1);
            plat::KeyBytes make, brk;
            if (!plat::key_bytes_for_name(w[3], make, brk)) throw fail("unknown key " + quote_token(w[3]));
            c.text = w[3];
            if (cmd == "release") {
                c.kind = ScriptCommand::Kind::Release;
                c.key = brk;
                out.push_back(c);
            } else {
                c.kind = ScriptCommand::Kind::Press;
                c.key = make;
                out.push_back(c);
                // A tap is the press followed by the same command one frame later, turned into a
                // release.
                if (cmd == "tap") {
                    c.kind = ScriptCommand::Kind::Release;
                    c.key = brk;
                    c.frame += 1;
                    out.push_back(c);
                }
            }
        } else if (cmd == "ball") {
            need(5, 6);
            // An omitted LEVEL stays 0 because args starts zeroed. Only the slot is range-checked
            // here.
            for (size_t i = 3; i < w.size(); ++i)
                if (!to_int(w[i], c.args[i - 3])) throw fail("bad number " + quote_token(w[i]));
            if (c.args[0] < 0 || c.args[0] > 4) throw fail("ball slot must be 0 to 4");
            c.kind = ScriptCommand::Kind::Ball;
            out.push_back(c);
        } else if (cmd == "set") {
            need(2, 2);
            if (!to_int(w[4], c.args[0])) throw fail("bad number " + quote_token(w[4]));
            c.kind = ScriptCommand::Kind::Set;
            c.text = w[3];
            out.push_back(c);
        } else if (cmd == "dump" || cmd == "shot" || cmd == "map") {
            need(1, 1);
            c.kind = cmd == "dump" ? ScriptCommand::Kind::Dump
                     : cmd == "shot" ? ScriptCommand::Kind::Shot
                                     : ScriptCommand::Kind::Map;
            c.text = w[3];
            out.push_back(c);
        } else if (cmd == "quit") {
            need(0, 0);
            c.kind = ScriptCommand::Kind::Quit;
            out.push_back(c);
        } else {
            throw fail("unknown command " + quote_token(cmd));
        }
        if (end == text.size()) break;
    }
    // The sort is stable, so file order holds within a frame. For example, 'at 10 tap a' then 'at
    // 10 press b' give presses of a and b at 10 and the release of a at 11.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace host
