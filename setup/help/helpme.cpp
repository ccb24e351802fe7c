// The help program of the setup: a small pager over the instructions. Started under the
// names the setup's language modules give, each showing its language: helpme.exe English,
// hilfe.com German, aidezmoi.com French, ayudas.com Spanish (any other name: English). Keys: Space, Page Down, Down, Enter: on;
// Page Up, Up, Backspace: back; Home, End; Esc or Q: leave.
#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "setup/help/help_text.h"

namespace {

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The text of the language the program's name stands for.
const char* text_for(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "hilfe.com") return help::kGerman;
    if (name == "aidezmoi.com") return help::kFrench;
    if (name == "ayudas.com") return help::kSpanish;
    return help::kEnglish;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: %s\nShows how to install, set up and play; Esc leaves.\n", argv[0]);
        return 0;
    }
    const std::string text = text_for(argc > 0 ? argv[0] : nullptr);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(text.c_str(), stdout);  // not a terminal: the text as it is
        return 0;
    }
    std::setlocale(LC_ALL, "");
    const auto lines = split_lines(text);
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
        const int page = std::max(LINES - 1, 1);
        const int last_top = std::max(int(lines.size()) - page, 0);
        top = std::clamp(top, 0, last_top);
        erase();
        for (int y = 0; y < page && top + y < int(lines.size()); ++y)
            mvaddnstr(y, 0, lines[size_t(top + y)].c_str(), COLS);
        const std::string status = " Lines " + std::to_string(top + 1) + "-" +
                                   std::to_string(std::min(top + page, int(lines.size()))) + " of " +
                                   std::to_string(lines.size()) + "   Space/PgDn: on   PgUp: back   Esc: leave ";
        attrset(A_REVERSE);
        mvaddnstr(LINES - 1, 0, status.c_str(), COLS);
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
