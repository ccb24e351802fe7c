// What a program (a table or the setup) gives its host: its entry, and for the test harness
// a view of its state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Dos;
class Machine;
}  // namespace plat

namespace host {

class JsonWriter;

struct BallPut {
    int slot = 0, x = 0, y = 0, vx = 0, vy = 0, level = 0;
};

class Program {
public:
    virtual ~Program() = default;
    // Short lower-case name ("plombar", "setup").
    virtual std::string name() const = 0;
    // True for programs shown in 80x25 text memory (the setup program).
    virtual bool text_mode() const { return false; }
    // What --help prints: the program's command line and options, ending in a newline.
    virtual std::string usage() const;
    // Runs the program from its entry until it ends through the DOS exit service.
    virtual void run(plat::Machine& m, plat::Dos& dos) = 0;
    // True when the program will refuse its command tail (already in the machine) and end
    // at once: its host then opens no window or screen for it.
    virtual bool refuses_to_start(plat::Machine&, plat::Dos&) { return false; }

    // ---- test harness ----
    // Writes the fields of the state dump (inside the top-level JSON object; the host
    // writes "frame" itself).
    virtual void dump_state(JsonWriter& w) = 0;
    // Sets a named variable of the engine or the table rules; false when unknown.
    virtual bool set_variable(std::string_view name, int64_t value) = 0;
    // Puts a ball into a slot, active; false when the program has no balls.
    virtual bool put_ball(const BallPut& b) = 0;
    // The 320x400 playfield map as it is in memory now; false when the program has none.
    virtual bool read_map(std::vector<uint8_t>& out) = 0;
};

// The host side of a program's `main`: parses the host options, builds the machine
// (private, or shared with the launcher), runs the program in a window, headless or in a
// terminal, and returns the process exit code.
//   [--headless] [--script FILE] [--frames N] [--scale N] [--fit] [--fullscreen]
//   [--memfd N] [--no-audio] [--tail TEXT | -- WORD...]
int run_program(int argc, char** argv, Program& program);

}  // namespace host
