// The terminal host: shows 80x25 text memory in the terminal (colour cells, code page 437 as
// Unicode) and turns terminal keys into keyboard scan codes.
#pragma once

#include <termios.h>

#include <string>

#include "hosts/host_base.h"

namespace host {

class TerminalHost : public HostBase {
public:
    TerminalHost(Program& program, plat::Machine& m, const HostOptions& opt);
    ~TerminalHost() override;
    void on_retrace(plat::Machine& m, uint64_t frame) override;
    // Printed text appears on the screen as it is now, from the BIOS cursor on.
    void on_print(std::string_view text) override;

    // Scan code bytes for the terminal input in `in` (consumed from the front); returns
    // false when `in` holds no complete key yet.
    static bool decode_key(std::string& in, plat::KeyBytes& make, plat::KeyBytes& brk);
    // Appends what can be read from `fd` now, without waiting (a pipe or a terminal with
    // nothing typed gives nothing).
    static void read_available(int fd, std::string& in);

private:
    void pace(uint64_t frame);
    bool show_screen();
    bool raw_ = false;
    termios saved_{};
    std::string last_screen_;
    std::string input_;
    int64_t start_ns_ = 0;
};

}  // namespace host
