// A table's physics fixtures: harness scripts (in the table's tests/<table>/physics/) that
// put a ball where the picture once let it fall through the table, rest for good, wedge, be
// shot out or roll off a ramp at full speed. Each runs through the launcher; the dumps it writes
// must show that the ball now drains, moves on, stays on the playfield level or is stopped. The
// including test defines BIN_DIR and FIXTURE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "known_faults.h"
#include "script_run.h"

namespace rztest {

// What a fixture's dumps must show.
enum class Shows {
    Drains,            // the (tilted) ball has drained by the last dump: the next ball is in play
    DrainsAfterFirst,  // the (tilted) ball in play at the first dump has drained by the last: the
                       // ball number has moved on (a fixture whose ball is not the game's first)
    MovesOn,           // the untilted ball is not at rest: it drained, or moved between the last two dumps
    NoWedge,           // no physics step ended at the pass limit between the first and last dump
    StaysOnPlayfield,  // at every dump the ball is on the playfield level and on the map
    NoFallThrough,     // at every dump the ball is on the map and not on the ramp level in the
                       // flipper and drain rows (y 330 on), and it has not drained by the last
    NoShot,            // at every dump the ball moves up slower than twice a launch (vy > -1600)
    StopsOffRamp,      // the ball rolling down the ramp leaves the ramp level where the rules stop
                       // it: at the first dump on the playfield level after one on the ramp level,
                       // y is 200 or more, vx is 0 and vy at most a few frames of gravity
};

struct Fixture {
    const char* file;
    Shows shows;
    bool known = false;  // the picture still has this fault (marked until it is mended)
};

namespace fixture_detail {

struct Script {
    std::string text;
    std::vector<std::string> dumps;  // in the order of their frames
};

inline Script read_script(const std::string& file) {
    Script s;
    std::ifstream f(std::string(FIXTURE_DIR) + "/" + file);
    std::stringstream text;
    text << f.rdbuf();
    s.text = text.str();
    std::map<long, std::string> dumps;
    std::smatch m;
    std::istringstream lines(s.text);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, std::regex(R"(at (\d+) dump (\S+))"))) dumps[std::stol(m[1])] = m[2];
    }
    for (const auto& [frame, name] : dumps) s.dumps.push_back(name);
    return s;
}

// The fault the dumps still show ("" when it is gone).
inline std::string fault_shown(const Fixture& fx, const Script& s, const std::vector<Dump>& d) {
    std::ostringstream why;
    switch (fx.shows) {
        case Shows::Drains:
            if (d.back().num("ball_number") < 2 && d.back().num("game_over") == 0)
                why << "the ball has not drained: at (" << d.back().ball(0, "x") << ", " << d.back().ball(0, "y")
                    << ")";
            break;
        case Shows::DrainsAfterFirst:
            if (d.back().num("ball_number") == d.front().num("ball_number") && d.back().num("game_over") == 0)
                why << "the ball has not drained: at (" << d.back().ball(0, "x") << ", " << d.back().ball(0, "y")
                    << "), ball " << d.back().num("ball_number") << " as at the first dump";
            break;
        case Shows::MovesOn: {
            // Without input the ball drains in the end; one still in play at the same place in
            // the last two dumps has come to rest.
            const Dump &a = d[d.size() - 2], &b = d.back();
            if (b.num("ball_number") == 1 && std::abs(a.ball(0, "x") - b.ball(0, "x")) <= 2 &&
                std::abs(a.ball(0, "y") - b.ball(0, "y")) <= 2)
                why << "the ball rests at (" << b.ball(0, "x") << ", " << b.ball(0, "y") << ")";
            break;
        }
        case Shows::NoWedge: {
            const int64_t n = d.back().num("pass_limit_steps") - d.front().num("pass_limit_steps");
            if (n != 0) why << n << " steps ended at the pass limit";
            break;
        }
        case Shows::StaysOnPlayfield:
            for (size_t i = 0; i < d.size(); ++i) {
                const int64_t x = d[i].ball(0, "x"), y = d[i].ball(0, "y");
                if (d[i].ball(0, "level") != 0 || x < 0 || x > 305)
                    why << "level " << d[i].ball(0, "level") << " at (" << x << ", " << y << ") in " << s.dumps[i]
                        << "; ";
            }
            break;
        case Shows::NoFallThrough:
            for (size_t i = 0; i < d.size(); ++i) {
                const int64_t x = d[i].ball(0, "x"), y = d[i].ball(0, "y");
                if ((d[i].ball(0, "level") != 0 && y >= 330) || x < 0 || x > 305)
                    why << "level " << d[i].ball(0, "level") << " at (" << x << ", " << y << ") in " << s.dumps[i]
                        << "; ";
            }
            if (d.back().num("ball_number") != 1) why << "the ball drained";
            break;
        case Shows::StopsOffRamp: {
            size_t i = 1;
            while (i < d.size() && !(d[i - 1].ball(0, "level") != 0 && d[i].ball(0, "level") == 0)) ++i;
            if (i == d.size()) {
                why << "the ball did not come off the ramp level between the dumps";
                break;
            }
            const int64_t y = d[i].ball(0, "y"), vx = d[i].ball(0, "vx"), vy = d[i].ball(0, "vy");
            if (y < 200 || vx != 0 || vy < 0 || vy > 12)
                why << "off the ramp level at (" << d[i].ball(0, "x") << ", " << y << ") with vx " << vx << ", vy "
                    << vy << " in " << s.dumps[i];
            break;
        }
        case Shows::NoShot:
            for (size_t i = 0; i < d.size(); ++i)
                if (d[i].ball(0, "vy") <= -1600)
                    why << "vy " << d[i].ball(0, "vy") << " in " << s.dumps[i] << "; ";
            break;
    }
    return why.str();
}

}  // namespace fixture_detail

// Runs each fixture of `table` and judges it against its mark.
inline void expect_fixture_faults_gone(const std::string& table, const std::vector<Fixture>& fixtures) {
    for (const Fixture& fx : fixtures) {
        SCOPED_TRACE(fx.file);
        const fixture_detail::Script s = fixture_detail::read_script(fx.file);
        const bool two =
            fx.shows == Shows::MovesOn || fx.shows == Shows::NoWedge || fx.shows == Shows::DrainsAfterFirst;
        ASSERT_GE(s.dumps.size(), two ? 2u : 1u) << "no fixture, or too few dumps, in " << fx.file;
        const std::string stem = std::string(fx.file).substr(0, std::string(fx.file).find('.'));
        ScriptRun run(stem, table, "--players 1", s.text);
        ASSERT_TRUE(run.ok) << run.out;
        std::vector<Dump> dumps;
        for (const std::string& name : s.dumps) dumps.push_back(run.dump_named(name));
        const std::string fault = fixture_detail::fault_shown(fx, s, dumps);
        std::printf("%s: %s\n", fx.file, fault.empty() ? "fault gone" : fault.c_str());
        judge_check(std::string(fx.file) + ": " + (fault.empty() ? "fault gone" : fault), !fault.empty(), fx.known);
    }
}

}  // namespace rztest
