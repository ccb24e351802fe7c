// The setup program: chooses the sound card and its resources, the language of its texts,
// and installs the game's changeable files from a CD. One SetupProgram object holds all
// of a run's state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/program.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "setup/screen.h"
#include "sound/loader.h"
#include "text/box.h"
#include "text/its.h"

namespace setup {

// How a run meets the host: drives, the program's own DOS path, the environment and the
// help program.
struct SetupConfig {
    struct DriveMap {
        char letter;
        std::filesystem::path host_folder;
        plat::DosDriveOptions options;
    };
    std::vector<DriveMap> drives;  // the first is the current drive
    std::string program_path = "D:\\SETUP.EXE";
    std::vector<std::pair<std::string, std::string>> environment;  // handed to the DOS stand-in
    // Runs the help program (a host file); its result is not used. Null: the default,
    // which starts the file directly (no command interpreter, no shell) and waits for it.
    std::function<void(const std::filesystem::path&)> run_help;
};

// One card the driver files offer.
struct CardListEntry {
    uint32_t flags = 0;
    std::string file_name;  // 8.3
    std::string name;
    std::string help_key;   // 8 characters
    uint8_t card_index = 0;
};

// A driver file loaded into memory.
struct DriverImage {
    plat::FarPtr data, raw;
    uint32_t size = 0;
    bool valid = false;
};

// The longest folder name the setup accepts.
constexpr size_t kMaxFolder = 79;
constexpr size_t kSettingsSize = 68;
constexpr size_t kSoundCardInfoSize = 38;

class SetupProgram : public host::Program {
public:
    explicit SetupProgram(SetupConfig config);
    ~SetupProgram() override;

    std::string name() const override { return "setup"; }
    bool text_mode() const override { return true; }
    std::string usage() const override;
    void run(plat::Machine& m, plat::Dos& dos) override;
    void dump_state(host::JsonWriter& w) override;
    bool set_variable(std::string_view, int64_t) override { return false; }
    bool put_ball(const host::BallPut&) override { return false; }
    bool read_map(std::vector<uint8_t>&) override { return false; }

    // ---- flow ----
    int setup_main(const std::vector<std::string>& args);
    void parse_command_line(const std::vector<std::string>& args);
    [[noreturn]] void fatal_error(const std::string& message);
    // Runs the exit handlers (last registered first) and ends the program.
    [[noreturn]] void exit_program(int code);
    int run_main_menu(int preselect);
    void main_menu_loop();
    void ask_language_once();
    int language_menu(int mode);
    int find_languages(MenuList& menu, std::vector<std::string>& files);
    bool is_its_file(const std::string& name);
    bool save_language_choice();
    void show_save_failure(const std::string& file);
    void print_end_lines();
    void run_help_program();
    // A file the run had to write could not be written: the exit code says so and no closing
    // lines are printed. The card's save counts until a later save of a card succeeds.
    bool final_save_failed = false;
    bool card_save_failed = false;

    // ---- sound card ----
    int select_sound_card();
    bool sound_card_configured();
    int choose_card();
    void show_card_help(int position);
    int configure_card(int index, std::array<uint8_t, kSettingsSize>& settings);
    int read_ultrasnd_env(std::array<uint8_t, kSettingsSize>& settings);
    int read_blaster_env(std::array<uint8_t, kSettingsSize>& settings);
    int choose_option(const char* title, uint32_t group, bool word, const char* label, uint32_t current);
    void build_quality_list(uint32_t highest, MenuList& list);
    DriverImage load_data_file(const std::string& name);
    void free_image(DriverImage& image);

    // ---- CD installation ----
    void detect_cd_run();
    void find_installed_directory();
    bool directory_exists(std::string path);
    int install_from_cd();
    bool has_free_space(const std::string& path, uint32_t count);
    bool make_directory_path(const std::string& path);
    bool copy_file(const std::string& destination, const std::string& source);
    bool copy_file_list(const std::string& key, const std::string& destination);
    void write_install_path_marker();

    // ---- state (public for tests) ----
    SetupConfig config;
    plat::Machine* m = nullptr;
    plat::Dos* dos = nullptr;
    plat::DosFiles files;
    std::unique_ptr<text::Box> box;
    std::unique_ptr<text::Its> its;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<sound::Loader> loader;
    std::vector<std::function<void()>> exit_handlers;

    std::string program_directory, data_directory;
    bool if_needed = false, sound_ok = true, language_asked = false;
    // sound card
    int app_type = 0;
    std::vector<CardListEntry> card_list;
    DriverImage image;
    bool env_accepted = false;
    bool auto_accept_env_value = true;
    std::string driver_family;
    // CD installation
    bool runs_from_cd = false, install_done = false;
    std::string settings_name;

private:
    std::string text(std::string_view key) { return its->its_get(key); }
    bool has(std::string_view key) { return its->its_has(key) != 0; }
    uint8_t img8(uint32_t off);
    uint16_t img16(uint32_t off);
    uint32_t img32(uint32_t off);
    bool in_image(uint32_t off, uint32_t n) const { return off <= image.size && n <= image.size - off; }
    bool check_card(uint32_t record);
    void add_driver_cards(const std::string& file_name, size_t capacity);
    void sort_card_list();
};

}  // namespace setup
