// The setup in a real pseudo-terminal: the main menu is drawn, the arrow keys move in it,
// Ctrl+C leaves without saving (exit code 1) and the terminal's modes come back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the child's output until `text` appears or `ms` pass without output.
bool read_until(int fd, std::string& seen, const std::string& text, int ms = 10000) {
    char buf[4096];
    while (seen.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, size_t(n));
    }
    return true;
}

// The terminal's caret as the output so far leaves it: its place (0-based row and column) and
// whether it is shown. Follows the moves and the text an xterm-type terminal gets.
struct Caret {
    int row = 0, column = 0;
    bool shown = true;
};

Caret caret_after(const std::string& out) {
    Caret c;
    size_t i = 0;
    while (i < out.size()) {
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == 0x1b) {
            if (i + 1 >= out.size()) break;
            if (out[i + 1] != '[') {
                // ESC ( B and the like: a designator and one more byte; others one byte.
                i += (out[i + 1] == '(' || out[i + 1] == ')') ? 3 : 2;
                continue;
            }
            size_t j = i + 2;
            while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7e)) ++j;
            if (j >= out.size()) break;
            const std::string params = out.substr(i + 2, j - i - 2);
            const char final = out[j];
            const int n = params.empty() || params[0] == '?' ? 1 : std::max(1, std::atoi(params.c_str()));
            if (params == "?25") c.shown = final == 'h';
            if (final == 'H' || final == 'f') {
                const size_t semi = params.find(';');
                c.row = std::max(1, std::atoi(params.c_str())) - 1;
                c.column = semi == std::string::npos ? 0 : std::max(1, std::atoi(params.c_str() + semi + 1)) - 1;
            } else if (final == 'G') {
                c.column = n - 1;
            } else if (final == 'd') {
                c.row = n - 1;
            } else if (final == 'A') {
                c.row -= n;
            } else if (final == 'B') {
                c.row += n;
            } else if (final == 'C') {
                c.column += n;
            } else if (final == 'D') {
                c.column -= n;
            } else if (final == 'r') {
                c.row = c.column = 0;  // a scrolling region sends the cursor home
            } else if (final == 'b') {
                c.column += n;  // the last character repeated
            }
            i = j + 1;
            continue;
        }
        if (b == '\r') c.column = 0;
        else if (b == '\n') ++c.row;
        else if (b == '\b') --c.column;
        else if (b == '\t') c.column = (c.column / 8 + 1) * 8;
        else if (b >= 0x20 && (b & 0xC0) != 0x80) ++c.column;  // one cell per character
        ++i;
    }
    return c;
}

// Reads the child's output until the caret is shown (or hidden) at `row`, `column` (any place
// when `row` is negative) after `text` and then `then` were drawn, or `ms` pass without output.
bool read_until_caret(int fd, std::string& all, const std::string& text, bool shown, int row, int column,
                      const std::string& then = "", int ms = 10000) {
    const size_t from = all.size();
    for (;;) {
        const Caret c = caret_after(all);
        const size_t at = all.find(text, from);
        if (at != std::string::npos && all.find(then, at + text.size()) != std::string::npos && c.shown == shown &&
            (row < 0 || (c.row == row && c.column == column)))
            return true;
        char buf[4096];
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        all.append(buf, size_t(n));
    }
}

// A C: of its own for a test: a fresh folder named after `name` and this process, holding
// the sound driver's base file when `driver_base`.
fs::path fresh_drive(const std::string& name, bool driver_base) {
    const fs::path c = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::create_directories(c);
    if (driver_base) fs::copy_file(fs::path(SETUP_PATH).parent_path() / "VDRVBASE.MUS", c / "VDRVBASE.MUS");
    return c;
}

// Starts the setup on drive `c` in a new pseudo-terminal of `size`; returns the child's id
// (negative when the terminal could not be made) and the terminal's master side in `master`.
// `program` is the setup's file, `data` the folder after -p.
// `term` is the terminal's type; with `no_input` standard input is /dev/null.
pid_t start_setup(const fs::path& c, winsize size, int& master, const std::string& program = SETUP_PATH,
                  const std::string& data = "C:\\", const char* term = "xterm", bool no_input = false) {
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (no_input) {
            const int null = open("/dev/null", O_RDONLY);
            if (null < 0 || dup2(null, STDIN_FILENO) < 0) _exit(126);
        }
        setenv("TERM", term, 1);
        setenv("RIZUROV_DRIVE_C", c.c_str(), 1);
        execl(program.c_str(), "setup", "-p", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Reads the rest of the child's output (until the terminal closes) and waits for it; returns
// its exit code (-1 when it did not exit by itself).
int finish(int master, pid_t pid, std::string& seen) {
    char buf[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// What the terminal shows after the program left its alternate screen for the last time (all
// of it when the program never took the screen).
std::string after_the_screen(const std::string& out) {
    const size_t at = out.rfind("\x1b[?1049l");
    return at == std::string::npos ? out : out.substr(at);
}

// Ctrl+C (the terminal turns it into an interrupt), the rest of the output read, and the
// child waited for: it must leave without saving (exit code 1).
void leave_with_ctrl_c(int master, pid_t pid) {
    ASSERT_EQ(write(master, "\x03", 1), 1);
    for (std::string rest; read_until(master, rest, "\x01", 3000);) {
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace

TEST(SetupInATerminal, ArrowsMoveAndCtrlCLeavesWithTheTerminalRestored) {
    const fs::path c = fresh_drive("setup_pty", true);
    int master = -1;
    const pid_t pid = start_setup(c, {25, 80, 0, 0}, master);
    ASSERT_GE(pid, 0);
    termios before{};
    std::string seen;
    // The language menu, then the sound cards (no card is configured on this C:).
    ASSERT_TRUE(read_until(master, seen, "Select Your Language")) << seen;
    ASSERT_EQ(write(master, "\r", 1), 1);
    ASSERT_TRUE(read_until(master, seen, "Select Your Sound Card")) << seen;
    ASSERT_TRUE(read_until(master, seen, "PC Speaker")) << seen;
    seen.clear();
    // F12, Shift+Tab and Ctrl+Up are no keys of the setup: the menu stays; Down moves from
    // "No Sound" to "PC Speaker", Enter chooses it.
    ASSERT_EQ(write(master, "\x1b[24~\x1b[Z\x1b[1;5A\x1b[B", 17), 17);
    ASSERT_EQ(write(master, "\r", 1), 1);
    ASSERT_TRUE(read_until(master, seen, "Exit and Save")) << seen;
    ASSERT_NO_FATAL_FAILURE(leave_with_ctrl_c(master, pid));
    ASSERT_EQ(tcgetattr(master, &before), 0);
    EXPECT_TRUE(before.c_lflag & ICANON);
    EXPECT_TRUE(before.c_lflag & ECHO);
    // The card was configured (the PC speaker's settings: mono, flags 0), the language not saved.
    ASSERT_TRUE(fs::exists(c / "SOUNDCRD.INF"));
    std::FILE* f = std::fopen((c / "VDRVBASE.MUS").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char b[512] = {};
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    const size_t cfg = size_t(b[48] | b[49] << 8);
    ASSERT_LT(cfg + 1 + 20, n);
    EXPECT_EQ(b[cfg], 1);
    EXPECT_EQ(b[cfg + 1 + 16] | b[cfg + 1 + 17] | b[cfg + 1 + 18] | b[cfg + 1 + 19], 0) << "PC Speaker, not No Sound";
    EXPECT_FALSE(fs::exists(c / "INFO.INI"));
    close(master);
    fs::remove_all(c);
}

TEST(SetupInATerminal, TheEndOfInputLeavesWithoutSaving) {
    const fs::path c = fresh_drive("setup_eof", true);
    int master = -1;
    const pid_t pid = start_setup(c, {25, 80, 0, 0}, master, SETUP_PATH, "C:\\", "xterm", true);
    ASSERT_GE(pid, 0);
    std::string seen;
    EXPECT_EQ(finish(master, pid, seen), 1) << seen;
    EXPECT_FALSE(fs::exists(c / "INFO.INI"));
    EXPECT_FALSE(fs::exists(c / "SOUNDCRD.INF"));
    close(master);
    fs::remove_all(c);
}

// Where the screen cannot be shown and is needed the setup says so in one line and goes no
// further: a terminal that cannot place its cursor, standard output that is a file. With
// -ifneeded and a card configured no screen is needed: the setup ends at once, silent, with 0.
TEST(SetupInATerminal, NoScreenNoStartWhenTheScreenIsNeeded) {
    const fs::path c = fresh_drive("setup_noscreen", true);
    int master = -1;
    const pid_t pid = start_setup(c, {25, 80, 0, 0}, master, SETUP_PATH, "C:\\", "dumb");
    ASSERT_GE(pid, 0);
    std::string seen;
    EXPECT_EQ(finish(master, pid, seen), 1) << seen;
    EXPECT_NE(seen.find("setup: the terminal (TERM=dumb) cannot place its cursor (use --headless"), std::string::npos)
        << seen;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 1) << seen;
    EXPECT_EQ(seen.find('\x1b'), std::string::npos) << seen;
    close(master);

    const struct {
        const char* options;
        bool configured;  // SOUNDCRD.INF is there
        int code;
    } runs[] = {{"", false, 1}, {"-ifneeded", false, 1}, {"", true, 1}, {"-ifneeded", true, 0}};
    const fs::path out = c / "out.txt", err = c / "err.txt";
    for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.options) + (r.configured ? ", a card configured" : ""));
        fs::remove(c / "SOUNDCRD.INF");
        if (r.configured) std::ofstream(c / "SOUNDCRD.INF") << std::string(38, '\0');
        const std::string cmd = "TERM=xterm RIZUROV_DRIVE_C=" + c.string() + " " + SETUP_PATH + " " + r.options +
                                " -p 'C:\\' >" + out.string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), r.code);
        EXPECT_EQ(fs::file_size(out), 0u);
        std::ifstream e(err);
        std::string said((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
        if (r.code == 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("setup: standard output is not a terminal (use --headless"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        EXPECT_EQ(fs::exists(c / "SOUNDCRD.INF"), r.configured);
        EXPECT_FALSE(fs::exists(c / "INFO.INI"));
    }
    fs::remove_all(c);
}

// A terminal of 80x24 (the usual default) shows all but the bottom bar, without a word; a
// smaller one shows the top of the screen and says so in its last row; a resize is drawn
// again at the new size, and a larger terminal shows the screen without the message.
TEST(SetupInATerminal, ATooSmallTerminalIsNamedAndAResizeIsRedrawn) {
    const fs::path c = fresh_drive("setup_size", false);
    int master = -1;
    const pid_t pid = start_setup(c, {24, 80, 0, 0}, master);
    ASSERT_GE(pid, 0);
    std::string seen;
    ASSERT_TRUE(read_until(master, seen, "Select Your Language")) << seen;
    winsize smaller{23, 80, 0, 0};
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &smaller), 0);
    ASSERT_TRUE(read_until(master, seen, "The window is too small: the setup needs 80x25 (it is 80x23)")) << seen;
    EXPECT_EQ(seen.find("80x24"), std::string::npos) << seen;
    seen.clear();
    winsize size{20, 70, 0, 0};
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    ASSERT_TRUE(read_until(master, seen, "(it is 70x20)")) << seen;
    seen.clear();
    size = {43, 132, 0, 0};
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    ASSERT_TRUE(read_until(master, seen, "Select Your Language")) << seen;
    EXPECT_EQ(seen.find("too small"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(leave_with_ctrl_c(master, pid));
    close(master);
    fs::remove_all(c);
}

// A message box puts the caret after its last line's text: the terminal shows its cursor
// there, and hides it again when the box is closed and the menu comes back.
TEST(SetupInATerminal, TheCaretIsShownWhereAMessageBoxPutsItAndHiddenAfter) {
    const fs::path c = fresh_drive("setup_caret", true);
    // A folder where SOUNDCRD.INF should go: the card's save fails and a message box says so.
    fs::create_directories(c / "SOUNDCRD.INF");
    int master = -1;
    const pid_t pid = start_setup(c, {25, 80, 0, 0}, master);
    ASSERT_GE(pid, 0);
    std::string all;
    // Menus hide the caret.
    ASSERT_TRUE(read_until_caret(master, all, "Select Your Language", false, -1, -1)) << all;
    ASSERT_EQ(write(master, "\r", 1), 1);
    ASSERT_TRUE(read_until_caret(master, all, "PC Speaker", false, -1, -1)) << all;
    // "No Sound": its save fails. The box's last line "Press any key to continue..." starts at
    // column 10 of row 6 and is 28 characters long: the caret stands right after it, also once
    // the rest of the box (up to its lower right corner) has been drawn.
    ASSERT_EQ(write(master, "\r", 1), 1);
    EXPECT_TRUE(read_until_caret(master, all, "Press any key to continue...", true, 6, 38, "\u2518")) << all;
    // A key closes the box; the main menu follows, the caret hidden again.
    ASSERT_EQ(write(master, " ", 1), 1);
    EXPECT_TRUE(read_until_caret(master, all, "Exit and Save", false, -1, -1)) << all;
    EXPECT_NE(all.find("\x1b[?25l", all.find("Press any key to continue...")), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(leave_with_ctrl_c(master, pid));
    close(master);
    fs::remove_all(c);
}

// The help program shows, under each name the language modules give it, that language's
// instructions (printed whole when it does not run in a terminal).
TEST(HelpProgram, EachNameShowsItsOwnLanguage) {
    struct Case {
        const char* name;
        const char* title;
        const char* section;
    };
    const Case cases[] = {{"helpme.exe", "RIZUROV - HOW TO INSTALL, SET UP AND PLAY", "Starting a table"},
                          {"hilfe.com", "RIZUROV - INSTALLIEREN, EINRICHTEN UND SPIELEN", "Einen Tisch starten"},
                          {"aidezmoi.com", "RIZUROV - INSTALLER, CONFIGURER ET JOUER", "Lancer une table"},
                          {"ayudas.com", "RIZUROV - INSTALAR, CONFIGURAR Y JUGAR", "Empezar una mesa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = fs::path(SETUP_PATH).parent_path() / c.name;
        std::FILE* p = popen(("'" + program.string() + "' </dev/null").c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string text;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
        EXPECT_EQ(pclose(p), 0);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.title);
        EXPECT_NE(text.find(c.section), std::string::npos);
        // Every language names the same commands, options and files.
        for (const char* word : {"tools/play.sh plombar", "rizurov --help", "--players N", "SOUNDCRD.INF",
                                 "RIZUROV_DRIVE_C", "KESTRILL", "\"No Sound\"", "\"PC Speaker\""})
            EXPECT_NE(text.find(word), std::string::npos) << word;
        // The commands name the folder that holds the programs: here the tests' build.
        const fs::path bin = program.parent_path();
        const std::string folder = (bin.parent_path().filename() / bin.filename()).string();
        EXPECT_NE(text.find(folder + "/setup "), std::string::npos) << folder;
        EXPECT_NE(text.find(folder + "/rizurov "), std::string::npos) << folder;
        // No line is cut by an 80-column terminal (characters counted, not bytes).
        size_t column = 0, longest = 0;
        for (char ch : text) {
            if (ch == '\n') column = 0;
            else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++column);
        }
        EXPECT_LE(longest, 80u);
    }
}

// Away from the project's folder the help program names the folder of the programs in full.
TEST(HelpProgram, ElsewhereItNamesItsFolderInFull) {
    const fs::path dir = fs::temp_directory_path() / ("help_elsewhere_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(SETUP_PATH).parent_path() / "ayudas.com", dir / "ayudas.com");
    std::FILE* p = popen(("'" + (dir / "ayudas.com").string() + "' </dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_NE(text.find((dir / "setup").string() + " elige"), std::string::npos) << text;
    EXPECT_NE(text.find((dir / "rizurov").string() + " MESA"), std::string::npos) << text;
    fs::remove_all(dir);
}

// In a terminal the pager's status bar speaks the program's language.
TEST(HelpProgram, TheStatusBarSpeaksTheLanguage) {
    const struct {
        const char* name;
        const char* status;
    } cases[] = {{"helpme.exe", "Lines 1-23 of"}, {"hilfe.com", "Zeilen 1-23 von"},
                 {"aidezmoi.com", "Lignes 1-23 sur"}, {"ayudas.com", "1-23 de"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = (fs::path(SETUP_PATH).parent_path() / c.name).string();
        int master = -1;
        winsize size{24, 60, 0, 0};
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TERM", "xterm", 1);
            setenv("LANG", "C.UTF-8", 1);
            execl(program.c_str(), c.name, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string seen;
        EXPECT_TRUE(read_until(master, seen, c.status)) << seen;
        ASSERT_EQ(write(master, "q", 1), 1);
        EXPECT_EQ(finish(master, pid, seen), 0);
        close(master);
    }
}

// The program's last words are printed after it gave the terminal back: they stay in the
// shell, with the exit code that goes with them.
TEST(SetupInATerminal, TheClosingLineAndErrorsStayAfterTheScreenIsGone) {
    const fs::path c = fresh_drive("setup_last_words", true);
    // A folder holding the program without its SETUP.BOX.
    const fs::path bare = c / "bare";
    fs::create_directories(bare);
    fs::copy_file(SETUP_PATH, bare / "setup");
    const struct {
        const char* what;
        std::string program, data;
        bool exit_and_save;
        const char* says;
        int code;
    } cases[] = {
        {"Exit and Save", SETUP_PATH, "C:\\", true, "Thank you.  Please type RIZUROV to begin.", 0},
        {"no SETUP.BOX", (bare / "setup").string(), "C:\\", false, "Setup Error: Can't initialize file manager.", 1},
        {"a data folder too long", SETUP_PATH, "C:\\" + std::string(90, 'X'), false,
         "Setup Error: The folder after -p is too long.", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        int master = -1;
        const pid_t pid = start_setup(c, {25, 80, 0, 0}, master, k.program, k.data);
        ASSERT_GE(pid, 0);
        std::string seen;
        if (k.exit_and_save) {
            // English, "No Sound", then Esc in the main menu: Exit and Save.
            ASSERT_TRUE(read_until(master, seen, "Select Your Language")) << seen;
            ASSERT_EQ(write(master, "\r", 1), 1);
            ASSERT_TRUE(read_until(master, seen, "PC Speaker")) << seen;
            ASSERT_EQ(write(master, "\r", 1), 1);
            ASSERT_TRUE(read_until(master, seen, "Exit and Save")) << seen;
            ASSERT_EQ(write(master, "\x1b", 1), 1);
        }
        EXPECT_EQ(finish(master, pid, seen), k.code);
        EXPECT_NE(after_the_screen(seen).find(k.says), std::string::npos) << seen;
        // An error before the first dialog comes without a screen at all.
        EXPECT_EQ(seen.find("\x1b[?1049h") == std::string::npos, !k.exit_and_save) << seen;
        close(master);
    }
    fs::remove_all(c);
}
