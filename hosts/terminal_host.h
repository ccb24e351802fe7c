// The terminal host: shows 80x25 text memory in the terminal through ncurses (terminfo:
// colours, box drawing and the cursor on any terminal type) and turns terminal input into
// keyboard scan codes. Ctrl+C, SIGTERM and SIGHUP ask the program to leave; the terminal is
// restored on every way out, and what the program printed is then written to standard
// output. A terminal of 80x24 shows all but the bottom row; a smaller one shows what fits
// and says so. The terminal is taken only when the screen is needed, the first time the
// program waits (for a key, or for time to pass): a program that ends before that shows
// nothing, and prints straight to standard output. A terminal that cannot place its cursor,
// or standard output that is no terminal, is refused then (plat::HostAbort, exit code 1).
// End of input asks the program to leave.
#pragma once

#include <string>

#include "hosts/host_base.h"

namespace host {

// The note in the last row of a terminal too small for the screen, `columns` x `rows`: the
// longest of its forms that fits the row whole.
std::string too_small_note(int columns, int rows);

class TerminalHost : public HostBase {
public:
    TerminalHost(Program& program, plat::Machine& m, const HostOptions& opt);
    ~TerminalHost() override;
    void on_retrace(plat::Machine& m, uint64_t frame) override;
    // Printed text appears on the screen from the BIOS cursor on, and in the shell after the
    // terminal is given back (the program's last words stay visible).
    void on_print(std::string_view text) override;

    // Gives the terminal back (modes restored, cursor shown) while another program runs in
    // it, and takes it again afterwards (the screen drawn whole).
    void suspend() override;
    void resume() override;

private:
    // Takes the terminal: false (and the reason) when it cannot show the screen.
    bool open(std::string& error);
    // Takes the terminal unless it is taken; refuses to go on without it.
    void open_when_needed();
    void show_screen();
    void read_input(plat::Machine& m);
    int colour_pair(uint8_t attribute);

    void* screen_ = nullptr;  // the ncurses SCREEN
    bool open_ = false;
    bool input_is_terminal_ = false;
    bool input_ended_ = false;
    int colours_ = 8;
    std::string input_;
    std::string printed_;  // all the program printed, in code page 437
    int64_t last_input_ns_ = 0;
    FramePacer pacer_;
};

}  // namespace host
