// The help program of the setup: a small pager over the instructions. Started under the
// names the setup's language modules give, each showing its language: helpme.exe English,
// hilfe.com German, aidezmoi.com French, ayudas.com Spanish (any other name: English). The
// lines are wrapped at blanks to the terminal's width; the status bar speaks the language.
// Keys: Space, Page Down, Down, Enter: on; Page Up, Up, Backspace: back; Home, End; Esc or
// Q: leave. Not in a terminal, it prints the text whole.
#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "setup/help/help_text.h"

namespace {

// The number of characters of a UTF-8 text (each one column wide in these texts).
size_t columns_of(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The first `columns` characters of a UTF-8 text.
std::string first_columns(const std::string& s, size_t columns) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == columns) break;
    }
    return s.substr(0, i);
}

// The text's lines, each longer than `width` columns broken at blanks (a word longer than
// the width at the width itself); a continued line keeps the first one's indentation.
std::vector<std::string> wrap_lines(const std::string& text, size_t width) {
    width = std::max<size_t>(width, 8);
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t indent = std::min(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '),
                                       width / 2);
        while (columns_of(line) > width) {
            const std::string head = first_columns(line, width + 1);
            size_t cut = head.rfind(' ');
            while (cut != std::string::npos && cut > 0 && head[cut - 1] == ' ') --cut;
            if (cut == std::string::npos || cut <= indent) cut = first_columns(line, width).size();
            out.push_back(line.substr(0, cut));
            size_t rest = cut;
            while (rest < line.size() && line[rest] == ' ') ++rest;
            line = std::string(indent, ' ') + line.substr(rest);
        }
        out.push_back(line);
    }
    return out;
}

// The text of the language the program's name stands for.
const help::HelpText& text_for(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "hilfe.com") return help::kGerman;
    if (name == "aidezmoi.com") return help::kFrench;
    if (name == "ayudas.com") return help::kSpanish;
    return help::kEnglish;
}

// The folder of the programs as the player names it: from the project's folder (which the
// text speaks from) when the programs were built in it, else in full.
std::string programs_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !self.has_parent_path()) return "build-play/bin";
    const fs::path bin = self.parent_path(), build = bin.parent_path();
    if (fs::exists(build.parent_path() / "tools" / "play.sh", ec)) return (build.filename() / bin.filename()).string();
    return bin.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: %s\nShows how to install, set up and play; Esc leaves.\n", argv[0]);
        return 0;
    }
    const help::HelpText& help_text = text_for(argc > 0 ? argv[0] : nullptr);
    const std::string text = help::text_with_folder(help_text, programs_folder());
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(text.c_str(), stdout);  // not a terminal: the text as it is
        return 0;
    }
    std::setlocale(LC_ALL, "");
    set_escdelay(25);
    if (!initscr()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    int top = 0;
    for (;;) {
        const auto lines = wrap_lines(text, size_t(std::max(COLS, 1)));
        const int page = std::max(LINES - 1, 1);
        const int last_top = std::max(int(lines.size()) - page, 0);
        top = std::clamp(top, 0, last_top);
        erase();
        for (int y = 0; y < page && top + y < int(lines.size()); ++y) mvaddstr(y, 0, lines[size_t(top + y)].c_str());
        const std::string status = help::status_line(help_text, top + 1, std::min(top + page, int(lines.size())),
                                                     int(lines.size()));
        attrset(A_REVERSE);
        mvaddstr(LINES - 1, 0, first_columns(status, size_t(std::max(COLS, 1))).c_str());
        attrset(A_NORMAL);
        refresh();
        const int k = getch();
        if (k == 27 || k == 'q' || k == 'Q' || k == ERR) break;
        switch (k) {
            case ' ': case KEY_NPAGE: top += page; break;
            case KEY_PPAGE: case KEY_BACKSPACE: case 127: case 8: top -= page; break;
            case KEY_DOWN: case '\n': case '\r': case KEY_ENTER: top += 1; break;
            case KEY_UP: top -= 1; break;
            case KEY_HOME: top = 0; break;
            case KEY_END: top = last_top; break;
            default: break;
        }
    }
    endwin();
    return 0;
}
