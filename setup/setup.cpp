// The setup program's main flow, command line, language choice and exit path.
#include "setup/setup.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <new>

#include "hosts/json.h"
#include "text/its_files.h"

// The process environment, handed unchanged to the help program that run_help_default starts.
extern char** environ;

namespace setup {

namespace {

// Compares only the first prefix.size() characters through plat::dos_equal. A string shorter than
// the prefix never matches, so substr is never asked for more than s holds.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && plat::dos_equal(s.substr(0, prefix.size()), prefix);
}

// Splits the DOS command tail on runs of spaces and tabs and never yields empty words. For
// example, "  -p  C:\GAME " gives {"-p", "C:\GAME"}.
std::vector<std::string> split_tail(const std::string& tail) {
    std::vector<std::string> words;
    std::string w;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) words.push_back(std::move(w));
            // A moved-from string holds an unspecified value, so clear() is what makes the next
            // word start empty.
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) words.push_back(std::move(w));
    return words;
}

// Starts the file with itself as its only argument and the inherited environment, then waits for
// it. A failed spawn returns at once, and the child's exit status is never looked at.
void run_help_default(const std::filesystem::path& program) {
    pid_t pid = 0;
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    // Waits again when a signal interrupts the wait. Any other waitpid error also ends the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

SetupProgram::SetupProgram(SetupConfig c) : config(std::move(c)) {}
SetupProgram::~SetupProgram() = default;

// Order matters here: drives and environment are set up before any text object exists, Box is
// built before Its (which takes *box), and Screen needs both the machine and Its.
void SetupProgram::run(plat::Machine& machine, plat::Dos& d) {
    m = &machine;
    dos = &d;
    for (const auto& drive : config.drives) files.map_drive(drive.letter, drive.host_folder, drive.options);
    for (const auto& [name, value] : config.environment) dos->set_env(name, value);
    text::TextHooks hooks;
    // The text library's fatal errors and exit-handler registrations are routed into this object,
    // so they share exit_program's handler stack.
    hooks.fatal_error = [this](const std::string& message) { fatal_error(message); };
    hooks.at_exit = [this](std::function<void()> handler) { exit_handlers.push_back(std::move(handler)); };
    box = std::make_unique<text::Box>(files, hooks);
    its = std::make_unique<text::Its>(*box);
    // Screen registers its exit handlers on the same stack, and its abort callback ends the run
    // with code 1.
    screen = std::make_unique<Screen>(
        *m, *its, [this](std::function<void()> handler) { exit_handlers.push_back(std::move(handler)); },
        [this] { exit_program(1); });
    loader = std::make_unique<sound::Loader>(*dos, files);

    // args[0] is the program's DOS path; parse_command_line takes program_directory from it.
    std::vector<std::string> args{config.program_path};
    for (std::string& w : split_tail(dos->command_tail())) args.push_back(std::move(w));
    try {
        setup_main(args);
    } catch (const std::bad_alloc&) {
        // An allocation failure anywhere in the run ends as an ordinary setup error with exit code
        // 1.
        fatal_error("Out of memory!\n");
    }
}

// Writes the folders and flags that steer setup_main as JSON fields for the host's state dump.
void SetupProgram::dump_state(host::JsonWriter& w) {
    w.field("program_directory", std::string_view(program_directory));
    w.field("data_directory", std::string_view(data_directory));
    w.field("if_needed", if_needed);
    w.field("sound_ok", sound_ok);
    w.field("runs_from_cd", runs_from_cd);
    w.field("install_done", install_done);
}

// ---------------------------------------------------------------- exit path

void SetupProgram::exit_program(int code) {
    // Each handler is removed before it runs, so handlers run last-registered first. A handler
    // that itself reaches exit_program (through fatal_error, say) never runs again.
    while (!exit_handlers.empty()) {
        std::function<void()> handler = std::move(exit_handlers.back());
        exit_handlers.pop_back();
        handler();
    }
    // exit_program is declared [[noreturn]], so it relies on dos->exit not returning.
    dos->exit(code);
}

void SetupProgram::fatal_error(const std::string& message) {
    // screen is still null when an error comes before run has built it. Restoring the screen first
    // makes the message land on the plain terminal.
    if (screen) screen->screen_restore();
    dos->print("\nSetup Error: " + message + "\n");
    exit_program(1);
}

// ---------------------------------------------------------------- command line

std::string SetupProgram::usage() const {
    return "usage: setup [-ifneeded] [-cd FOLDER] [-p FOLDER]\n"
           "Chooses the sound card, the language and, from a CD, installs the game; in the\n"
           "terminal (arrow keys, Enter, Esc; Ctrl+C leaves without saving).\n"
           "  -ifneeded     only what is not set up yet (the sound card), no main menu\n"
           "  -cd FOLDER    the program's folder, as -ifneeded\n"
           "  -p FOLDER     the game's data folder (driver files, SOUNDCRD.INF, INFO.INI)\n"
           "  --headless --script FILE [--frames N]   run without a terminal (docs/harness.md)\n"
           "  -h, --help    this text\n"
           "Drive C: is the folder RIZUROV_DRIVE_C names, else ~/.local/share/rizurov/c (in\n"
           "$XDG_DATA_HOME when set); drive D: is the program's folder (read-only like a CD\n"
           "with RIZUROV_CD=1).\n";
}

void SetupProgram::parse_command_line(const std::vector<std::string>& args) {
    // program_directory is args[0] up to and including its last backslash: "D:\SETUP.EXE" gives
    // "D:\". A path without a backslash gives an empty directory.
    const std::string& self = args.empty() ? std::string() : args[0];
    const size_t slash = self.rfind('\\');
    program_directory = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
    // The folder is the rest of the same word, or else the next word, in which case i is advanced
    // so the loop skips it. A trailing backslash is added before the length check, so kMaxFolder
    // counts it. "-pC:\GAME" and "-p C:\GAME" both give "C:\GAME\".
    auto folder = [&](size_t& i, size_t skip, const char* what) {
        std::string f = args[i].substr(skip);
        if (f.empty() && i + 1 < args.size()) f = args[++i];
        if (!f.empty() && f.back() != '\\') f += '\\';
        if (f.size() > kMaxFolder) fatal_error(std::string("The folder after ") + what + " is too long.");
        return f;
    };
    // The loop starts at 1 to skip the program path. Unknown words are ignored, and a repeated
    // option overrides the earlier one. "-cd" and "-p" are prefix tests, while "-ifneeded" must
    // match whole.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (starts_with_nocase(a, "-cd")) {
            if_needed = true;
            program_directory = folder(i, 3, "-cd");
        } else if (plat::dos_equal(a, "-ifneeded")) {
            if_needed = true;
        } else if (starts_with_nocase(a, "-p")) {
            data_directory = folder(i, 2, "-p");
        }
    }
}

// ---------------------------------------------------------------- main flow

int SetupProgram::setup_main(const std::vector<std::string>& args) {
    // These three are reset before parsing, so only the options given to this call decide them.
    sound_ok = true;
    if_needed = false;
    data_directory.clear();
    parse_command_line(args);
    if (box->box_init("SETUP", "BOX") < 0) fatal_error("Can't initialize file manager.");
    screen->screen_init();
    if (!program_directory.empty()) box->change_directory(program_directory);
    if (its->its_init("SETUP") == 0) fatal_error("Important SETUP files are missing or damaged!");

    // With the SetupCD text present, a run whose install is not done gets the language question,
    // the installation and, if that still fails, an exit with code 1.
    const bool cd = has("SetupCD");
    if (cd) {
        detect_cd_run();
        if (!install_done) {
            ask_language_once();
            screen->draw_title_screen();
            install_from_cd();
            if (!install_done) {
                screen->clear_screen();
                exit_program(1);
            }
        }
    }
    // What a save that died half way left in the data folder goes.
    files.remove_stale_versions(data_directory.empty() ? "." : data_directory);
    // The card is asked for only when the VEMA text exists and no card is configured yet. A failed
    // choice clears sound_ok, which forces the main menu below even under -ifneeded.
    if (has("SetupVEMA") && !sound_card_configured()) {
        ask_language_once();
        screen->draw_title_screen();
        sound_ok = sound_ok && select_sound_card() != 0;
    }
    // With -ifneeded and a working card, both the menu and the language save are skipped.
    if (!sound_ok || !if_needed) {
        ask_language_once();
        main_menu_loop();
        if (!save_language_choice()) {
            // The choice was not saved: said in a message box, and the exit code tells it.
            show_save_failure(text::add_default_extension(data_directory + text("SetupINI"), "INI"));
            final_save_failed = true;
        }
        screen->screen_restore();
        // The closing lines are printed only when both the language save and the card save
        // succeeded.
        if (!final_save_failed && !card_save_failed) print_end_lines();
    }
    if (cd) write_install_path_marker();
    // Either failed save makes the exit code 1.
    exit_program(final_save_failed || card_save_failed ? 1 : 0);
}

// Returns the next item to preselect, or -1 to end the loop. A successful card choice returns the
// Exit value so the cursor lands on Exit, while a failed one stays on the card item. Esc, Exit and
// the separator all give -1.
int SetupProgram::run_main_menu(int preselect) {
    MenuList list;
    list_init(list);
    if (has("SetupVEMA")) list_add(list, text("MenuSelectCard"), 1);
    if (has("SetupITS")) list_add(list, text("SelectLanguage"), 2);
    if (has("MenuHelp")) list_add(list, text("MenuHelp"), 10);
    list_add(list, "%", menu_value_separator);
    list_add(list, text("MenuExit"), menu_value_exit);
    screen->draw_title_screen();
    list_select_value(list, preselect);
    const std::string title = text("MenuTitle");
    const int p = screen->run_centered_menu(1, 2, 80, 23, 40, title.c_str(), list);
    if (p < 0) return -1;
    const int32_t value = list_item(list, p)->value;
    switch (value) {
        case 1: return select_sound_card() ? menu_value_exit : 1;
        case 2: language_menu(1); return 2;
        case 10: run_help_program(); return 10;
        default: return -1;
    }
}

void SetupProgram::main_menu_loop() {
    // Starts on the card item, and each return value becomes the next preselection.
    int p = 1;
    while ((p = run_main_menu(p)) != -1) {
    }
}

void SetupProgram::run_help_program() {
    // The help program is started directly, never through a shell (so COMSPEC plays no
    // part): only a plain file name in the program's folder is run. The terminal is its own
    // while it runs; the setup's screen is drawn whole afterwards.
    const std::string command = text("HelpMe");
    // A name that is not a plain DOS name, a file whose size query fails, or a file with no host
    // path is silently not run.
    if (!plat::is_plain_dos_name(command)) return;
    if (files.file_size(command) < 0) return;
    const auto host = files.host_path(command);
    if (!host) return;
    // The host is suspended around the child and resumed afterwards, whether config.run_help or
    // the default runs it.
    if (m->host()) m->host()->suspend();
    if (config.run_help) config.run_help(*host);
    else run_help_default(*host);
    if (m->host()) m->host()->resume();
}

// ---------------------------------------------------------------- language

void SetupProgram::ask_language_once() {
    // language_asked is set even when the menu was left without a choice, so the question is asked
    // at most once per run.
    if (!has("SetupITS") || language_asked) return;
    screen->draw_title_screen();
    language_menu(0);
    language_asked = true;
}

bool SetupProgram::is_its_file(const std::string& name) {
    // A file that cannot be opened is not an ITS file. A file shorter than the magic fails the
    // read-length test.
    text::BoxFile f = box->box_fopen(name, "rb", 3);
    if (!f) return false;
    char magic[sizeof text::kItsMagic];
    const bool ok = f.read(magic, sizeof magic) == sizeof magic && std::equal(magic, magic + sizeof magic, text::kItsMagic);
    f.close();
    return ok;
}

// Each candidate is loaded alone, with SETUP unloaded, so text() reads that file's own SETUP
// module. All names are gathered before any load, so the search ends before ITS files are touched.
int SetupProgram::find_languages(MenuList& menu, std::vector<std::string>& file_list) {
    list_init(menu);
    file_list.clear();
    const std::string pattern = text("MainITS") + ".*";
    its->its_unload("SETUP");
    std::vector<std::string> names;
    for (auto n = box->box_find_first(pattern, 3); n; n = box->box_find_next()) names.push_back(*n);
    for (const std::string& name : names) {
        if (!is_its_file(name)) continue;
        // Only a file that holds the module SETUP is a language: another module (an archive
        // whose first member is a module, say) is unloaded again and skipped.
        std::vector<text::ItsModule*> before;
        // These slots are remembered so that only modules added by this load are looked at below.
        for (int s = 0; s < text::Its::kSlots; ++s) before.push_back(its->module(s));
        its->its_load(name);
        for (int s = 0; s < text::Its::kSlots; ++s) {
            text::ItsModule* mod = its->module(s);
            if (mod && mod != before[size_t(s)] && !plat::dos_equal(mod->name, "SETUP")) its->its_unload(std::string(mod->name));
        }
        if (its->its_find_module("SETUP") < 0) continue;
        // The number is read from the candidate's own SETUP module and defaults to 1000.
        // Non-numeric text gives 0 through atol.
        const int32_t number = has("LNGNum") ? int32_t(std::atol(text("LNGNum").c_str())) : 1000;
        list_add(menu, " " + text("Language") + " ", number);
        file_list.push_back(name);
        // Unloading before the next candidate keeps only one SETUP module loaded at a time.
        its->its_unload("SETUP");
    }
    // Reloads the SETUP module, so the texts in use after the search come from that load. Returns
    // how many languages were found.
    its->its_load("SETUP");
    return int(file_list.size());
}

// In mode 0 (the first question), Esc shows the menu again. In mode 1 (from the main menu), an
// Exit item is added and Esc returns 0. Outside mode 1, one language or none returns 1 without
// showing anything.
int SetupProgram::language_menu(int mode) {
    MenuList menu;
    std::vector<std::string> file_list;
    const int found = find_languages(menu, file_list);
    if (mode != 1 && found <= 1) return 1;
    if (mode == 1) list_add(menu, text("ExitWord"), menu_value_exit);
    const std::string title = text("MenuSelectLang");
    for (;;) {
        const int p = screen->run_centered_menu(1, 2, 80, 23, 40, title.c_str(), menu);
        if (p < 0) {
            if (mode == 0) continue;
            return 0;
        }
        // Positions count from 1: item p maps to file_list[p-1]. A position past the file list can
        // only be the appended Exit item.
        if (list_item(menu, p)->value == menu_value_exit || size_t(p) > file_list.size()) return 0;
        its->its_unload("SETUP");
        if (!its->its_load(file_list[size_t(p - 1)])) {
            its->its_load("SETUP");  // the file went away: keep the language there was
            return 0;
        }
        // The extension keeps at most the first three characters of LNG.
        its->its_language_extension = text("LNG").substr(0, 3);
        its->its_language_name = text("Language");
        return 1;
    }
}

bool SetupProgram::save_language_choice() {
    // Name, number and LNG code of the language now loaded go into the INFO section. A nonzero
    // result from its_save_text counts as success.
    its->its_set("INFO", "LANGUAGE", text("Language"));
    its->its_set("INFO", "LANG", text("LNGNum"));
    its->its_set("INFO", "LNG", text("LNG"));
    const std::string name = text::add_default_extension(data_directory + text("SetupINI"), "INI");
    return text::its_save_text(*its, "INFO", name) != 0;
}

void SetupProgram::show_save_failure(const std::string& file) {
    // The module's text, then the file's name, in a message box; a key closes it.
    std::vector<std::string> lines;
    const int n = its->its_line_count("SaveFailed");
    for (int i = 0; i < n; ++i) lines.emplace_back(its->its_get_line("SaveFailed", int16_t(i)));
    // Used when the module holds no SaveFailed lines.
    if (lines.empty()) lines.emplace_back("This file could not be written:");
    // The file name, cut to 62 characters and indented by two spaces, always becomes the second
    // line.
    lines.insert(lines.begin() + 1, "  " + file.substr(0, 62));
    screen->show_lines(7, 3, lines, true);
}

void SetupProgram::print_end_lines() {
    const int n = its->its_line_count("EndLine");
    // Runs after screen_restore, so the lines go to the plain terminal.
    for (int i = 0; i < n; ++i) dos->print(std::string(its->its_get_line("EndLine", int16_t(i))) + "\n");
}

}  // namespace setup
