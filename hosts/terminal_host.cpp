#include "hosts/terminal_host.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "hosts/key_decoder.h"
#include "hosts/text_screen.h"

namespace host {

namespace {

constexpr int kRows = 25, kColumns = 80;
// Bytes of an escape sequence that arrive further apart than this are not one key.
constexpr int64_t kSequenceGapNs = 40'000'000;

// What a signal handler may do to give the terminal back: the modes from before the start and
// the bytes that reset colours, show the cursor and leave the alternate screen.
termios g_saved_modes{};
bool g_have_saved_modes = false;
char g_reset[256] = {0};
size_t g_reset_length = 0;

void restore_terminal_now() {
    if (g_reset_length) {
        ssize_t ignored = write(STDOUT_FILENO, g_reset, g_reset_length);
        (void)ignored;
    }
    if (g_have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
}

void append_cap(std::string& out, const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s && s != reinterpret_cast<char*>(-1)) out += s;
}

// The machine's colours (blue 1, green 2, cyan 3, red 4, magenta 5, brown 6) in curses order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

volatile std::sig_atomic_t g_resized = 0;
extern "C" void on_resize(int) { g_resized = 1; }

}  // namespace

TerminalHost::TerminalHost(Program& program, plat::Machine& m, const HostOptions& opt)
    : HostBase(program, m, opt) {}

void TerminalHost::open_when_needed() {
    if (open_) return;
    std::string error;
    if (!open(error)) throw plat::HostAbort{1, error + " (use --headless to run without a terminal)"};
}

bool TerminalHost::open(std::string& error) {
    std::setlocale(LC_ALL, "");
    // The screen is drawn with the terminal's cursor moves: written into a file or a pipe, or
    // on a terminal that cannot move its cursor, it would be escape codes or nothing.
    if (!isatty(STDOUT_FILENO)) {
        error = "standard output is not a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) term = "vt100";
    input_is_terminal_ = isatty(STDIN_FILENO);
    if (input_is_terminal_ && tcgetattr(STDIN_FILENO, &g_saved_modes) == 0) g_have_saved_modes = true;
    std::signal(SIGWINCH, on_resize);
    SCREEN* s = newterm(term, stdout, stdin);
    if (!s) s = newterm("vt100", stdout, stdin);
    if (!s) {
        error = "cannot use the terminal (TERM is unknown)";
        return false;
    }
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (!cup || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(s);
        error = std::string("the terminal (TERM=") + term + ") cannot place its cursor";
        return false;
    }
    screen_ = s;
    open_ = true;
    cbreak();  // keys at once; Ctrl+C stays a signal
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the host reads and decodes the bytes itself
    leaveok(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        colours_ = COLORS >= 16 && COLOR_PAIRS > 256 ? 16 : 8;
    }
    // What a signal handler writes to give the terminal back.
    std::string reset;
    append_cap(reset, "sgr0");
    append_cap(reset, "cnorm");
    append_cap(reset, "rmcup");
    reset += "\r\n";
    if (reset.size() < sizeof g_reset) {
        std::memcpy(g_reset, reset.data(), reset.size());
        g_reset_length = reset.size();
    }
    HostBase::set_emergency_restore(restore_terminal_now);
    return true;
}

TerminalHost::~TerminalHost() {
    if (!open_) return;
    // The screen as the program left it (a screen cleared just before the end included).
    show_screen();
    endwin();
    HostBase::set_emergency_restore(nullptr);
    delscreen(static_cast<SCREEN*>(screen_));
    // What the program printed stays in the shell, after the screen it gave up.
    std::string text;
    for (char c : printed_) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) text += c;
        else append_utf8(text, cp437_to_unicode(b));
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void TerminalHost::suspend() {
    if (!open_) return;
    curs_set(1);
    endwin();
    std::fflush(stdout);
}

void TerminalHost::resume() {
    if (!open_) return;
    reset_prog_mode();
    clearok(stdscr, TRUE);
    input_.clear();
    show_screen();
    // The time the other program ran does not count.
    pacer_.restart();
}

int TerminalHost::colour_pair(uint8_t attribute) {
    const int fg = attribute & 15;
    const int bg = colours_ == 16 ? (attribute >> 4) & 15 : (attribute >> 4) & 7;
    const int fg_c = colours_ == 16 ? fg : fg & 7;
    const int pair = colours_ == 16 ? 1 + fg_c + 16 * bg : fg_c + 8 * bg;
    if (pair == 0) return 0;
    static bool made[300] = {};
    if (!made[pair]) {
        auto curses = [&](int c) { return short(kCursesColour[c & 7] + ((c & 8) ? 8 : 0)); };
        init_pair(short(pair), curses(fg_c), curses(bg));
        made[pair] = true;
    }
    return pair;
}

std::string too_small_note(int columns, int rows) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    const std::string forms[] = {
        " The window is too small: the setup needs 80x25 (it is " + size + "). ",
        " Too small: the setup needs 80x25 (it is " + size + "). ",
        " Too small: needs 80x25, is " + size + ". ",
        " Needs 80x25. ",
    };
    for (const std::string& f : forms)
        if (f.size() <= size_t(std::max(columns, 0))) return f;
    return forms[std::size(forms) - 1].substr(0, size_t(std::max(columns, 0)));
}

void TerminalHost::show_screen() {
    if (!open_) return;
    if (g_resized) {
        g_resized = 0;
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resize_term(ws.ws_row, ws.ws_col);
        clearok(stdscr, TRUE);
    }
    const int rows = LINES, columns = COLS;
    // 24 rows (most terminals' default) show all but the bottom bar, which holds no choice.
    const bool too_small = rows < kRows - 1 || columns < kColumns;
    const int shown_rows = too_small ? std::min(rows - 1, kRows) : std::min(rows, kRows);
    erase();
    for (int y = 0; y < shown_rows; ++y) {
        for (int x = 0; x < std::min(columns, kColumns); ++x) {
            const plat::FarPtr cell(plat::addr::kTextSeg, uint16_t((y * kColumns + x) * 2));
            const uint8_t ch = m_.rd8(cell);
            const uint8_t attr = m_.rd8(cell + 1);
            int pair = has_colors() ? colour_pair(attr) : 0;
            attr_t a = A_NORMAL;
            if (colours_ == 8 && (attr & 8)) a |= A_BOLD;
            if (!has_colors() && (attr & 0x70)) a |= A_REVERSE;
            wchar_t wc[2] = {wchar_t(cp437_to_unicode(ch)), 0};
            // Black on black shows nothing, whatever the terminal's default pair is.
            if (pair == 0 && (attr & 0x77) == 0) wc[0] = L' ';
            if (wc[0] < 32) wc[0] = L' ';
            cchar_t c;
            setcchar(&c, wc, a, short(pair), nullptr);
            mvadd_wch(y, x, &c);
        }
    }
    if (too_small && rows > 0) {
        const std::string note = too_small_note(columns, rows);
        attrset(A_REVERSE);
        mvaddnstr(rows - 1, 0, note.c_str(), columns);
        attrset(A_NORMAL);
    }
    // The caret where the program put it, in its shape.
    const int column = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x50));
    const int row = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x51));
    const uint16_t shape = m_.rd16(plat::FarPtr(plat::addr::kBiosDataSeg, 0x60));
    const int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    const bool hidden = (shape & 0x2000) || start > end || row >= shown_rows || column >= columns;
    if (hidden) {
        curs_set(0);
    } else {
        curs_set(start <= 2 ? 2 : 1);
        move(row, column);
    }
    refresh();
}

void TerminalHost::on_print(std::string_view text) {
    // Printed text goes into the picture the host draws: written after the screen from the
    // BIOS cursor on, as the console shows it. It is kept too, and written to standard
    // output once the terminal is given back: the screen vanishes then, the text must not.
    if (!open_) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    printed_ += text;
    show_screen();
    int row = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x51));
    int column = m_.rd8(plat::FarPtr(plat::addr::kBiosDataSeg, 0x50));
    attrset(A_NORMAL);
    for (char c : text) {
        if (c == '\n') {
            ++row;
            column = 0;
            continue;
        }
        if (c == '\r') {
            column = 0;
            continue;
        }
        if (row < LINES && column < COLS) mvaddch(row, column, chtype(static_cast<unsigned char>(c)));
        ++column;
    }
    refresh();
}

void TerminalHost::read_input(plat::Machine& m) {
    if (!input_ended_) {
        char buf[256];
        for (;;) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) break;
            if (!(p.revents & (POLLIN | POLLHUP))) break;
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                // End of input (a pipe or file read to its end, a terminal gone): nothing more
                // will be typed, so the program is asked to leave.
                input_ended_ = true;
                break;
            }
            input_.append(buf, size_t(n));
            last_input_ns_ = monotonic_ns();
        }
    }
    const bool time_up = input_ended_ || monotonic_ns() - last_input_ns_ > kSequenceGapNs;
    plat::KeyBytes make, brk;
    while (!input_.empty()) {
        const KeyDecode d = decode_terminal_key(input_, time_up, make, brk);
        if (d == KeyDecode::NeedMore) break;
        if (d == KeyDecode::Key) {
            m.queue_key_bytes(make);
            m.queue_key_bytes(brk);
        }
    }
    if (input_ended_ && input_.empty() && !m.quit_requested()) m.request_quit();
}

void TerminalHost::on_retrace(plat::Machine& m, uint64_t frame) {
    // The program waits (for a key, or for time to pass): now the screen is needed.
    open_when_needed();
    HostBase::on_retrace(m, frame);
    if (frame % 3 == 0 || g_resized) show_screen();
    read_input(m);
    pacer_.pace(frame);
}

}  // namespace host
