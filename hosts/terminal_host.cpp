#include "hosts/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "hosts/text_screen.h"

namespace host {

namespace {
int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
void write_all(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}
}  // namespace

TerminalHost::TerminalHost(Program& program, plat::Machine& m, const HostOptions& opt)
    : HostBase(program, m, opt) {
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0) {
        termios raw = saved_;
        raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG));
        raw.c_iflag &= tcflag_t(~(IXON | ICRNL));
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        raw_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    write_all("\x1b[?25l\x1b[2J");
    start_ns_ = now_ns();
}

TerminalHost::~TerminalHost() {
    // The screen as the program left it (a screen cleared just before the end included).
    show_screen();
    if (raw_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    write_all("\x1b[0m\x1b[?25h\r\n");
}

bool TerminalHost::decode_key(std::string& in, plat::KeyBytes& make, plat::KeyBytes& brk) {
    if (in.empty()) return false;
    auto take = [&](size_t n, const char* name) {
        in.erase(0, n);
        return plat::key_bytes_for_name(name, make, brk);
    };
    const unsigned char c = static_cast<unsigned char>(in[0]);
    if (c == 0x1B) {
        if (in.size() == 1) return take(1, "esc");
        static const struct { const char* seq; const char* key; } kSeqs[] = {
            {"\x1b[A", "up"},   {"\x1b[B", "down"}, {"\x1b[C", "right"}, {"\x1b[D", "left"},
            {"\x1b[H", "home"}, {"\x1b[F", "end"},  {"\x1b[1~", "home"}, {"\x1b[4~", "end"},
            {"\x1b[5~", "pgup"}, {"\x1b[6~", "pgdn"}, {"\x1b[2~", "insert"}, {"\x1b[3~", "delete"},
            {"\x1bOP", "f1"},   {"\x1bOQ", "f2"},   {"\x1bOR", "f3"},    {"\x1bOS", "f4"},
            {"\x1b[15~", "f5"}, {"\x1b[17~", "f6"}, {"\x1b[18~", "f7"},  {"\x1b[19~", "f8"},
            {"\x1b[20~", "f9"}, {"\x1b[21~", "f10"}, {"\x1bOH", "home"}, {"\x1bOF", "end"},
        };
        for (const auto& s : kSeqs)
            if (in.rfind(s.seq, 0) == 0) return take(std::strlen(s.seq), s.key);
        if (in.size() < 3) return false;  // wait for the rest of the sequence
        return take(1, "esc");
    }
    if (c == '\r' || c == '\n') return take(1, "enter");
    if (c == 0x7F || c == 8) return take(1, "backspace");
    if (c == '\t') return take(1, "tab");
    in.erase(0, 1);
    return plat::key_bytes_for_char(char(c), make, brk);  // false: a character with no key, dropped
}

void TerminalHost::read_available(int fd, std::string& in) {
    char buf[64];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        in.append(buf, size_t(n));
    }
}

void TerminalHost::pace(uint64_t frame) {
    const int64_t target = start_ns_ + int64_t(frame) * 1000000000 / 60;
    const int64_t now = now_ns();
    if (target > now) {
        timespec ts{time_t((target - now) / 1000000000), long((target - now) % 1000000000)};
        nanosleep(&ts, nullptr);
    } else if (now - target > 250000000) {
        start_ns_ = now - int64_t(frame) * 1000000000 / 60;
    }
}

bool TerminalHost::show_screen() {
    std::string screen = text_screen_ansi(m_);
    if (screen == last_screen_) return false;
    write_all(screen);
    last_screen_ = std::move(screen);
    return true;
}

void TerminalHost::on_print(std::string_view text) {
    std::string out;
    if (show_screen()) {
        const int column = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x50));
        const int row = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x51));
        out = "\x1b[0m\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    }
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    write_all(out);
}

void TerminalHost::on_retrace(plat::Machine& m, uint64_t frame) {
    HostBase::on_retrace(m, frame);
    if (frame % 3 == 0) show_screen();
    read_available(STDIN_FILENO, input_);
    plat::KeyBytes make, brk;
    while (!input_.empty()) {
        const size_t before = input_.size();
        if (decode_key(input_, make, brk)) {
            m.queue_key_bytes(make);
            m.queue_key_bytes(brk);
        } else if (input_.size() == before) {
            break;
        }
    }
    pace(frame);
}

}  // namespace host
