// The setup's text screen: a back buffer of character-attribute cells copied to text memory
// whenever a dialog waits for a key, with framed windows, a scrolling menu, a yes/no
// question, a one-line input field, message boxes, an information panel, a wait box and
// the title screen. Every text comes from the loaded text modules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "text/its.h"

namespace setup {

// Attributes (foreground in the low nibble, background in the high nibble).
constexpr uint8_t attr_frame = 0x1B;
constexpr uint8_t attr_title = 0x1E;
constexpr uint8_t attr_selected = 0x70;
constexpr uint8_t attr_normal = 0x1F;
constexpr uint16_t title_bar_cell = 0x7020;

// Item values with a fixed meaning.
constexpr int32_t menu_value_separator = -200;
constexpr int32_t menu_value_exit = -100;

// Key codes.
constexpr int key_backspace = 8, key_enter = 13, key_esc = 27;
constexpr int key_home = 71, key_up = 72, key_left = 75, key_right = 77, key_end = 79, key_down = 80;
constexpr int key_extended = 1000;  // input field: extended keys as 1000 + scan code

// Kinds of the input field.
constexpr int input_any = 0, input_drive = 1, input_path = 2;

struct MenuItem {
    std::string text;
    int32_t value = 0;
};

struct MenuList {
    int16_t longest = 0;
    int16_t current = 1;  // 1-based
    std::vector<MenuItem> items;
    int16_t count() const { return int16_t(items.size()); }
};

void list_init(MenuList& list);
void list_add(MenuList& list, std::string_view text, int32_t value);
void list_free(MenuList& list);
// The item at a 1-based position, or null.
const MenuItem* list_item(const MenuList& list, int position);
// Makes the first item with the value current: its position, or -1 (current unchanged).
int list_select_value(MenuList& list, int32_t value);
void list_set_current(MenuList& list, int position);

class Screen {
public:
    static constexpr int kColumns = 80, kRows = 25, kBytes = 4000;
    static constexpr int kStackDepth = 9;

    // `at_exit` registers an exit handler; `on_quit` is called (and must not return) when the
    // host asks the program to leave while it waits for a key.
    Screen(plat::Machine& m, text::Its& its, std::function<void(std::function<void()>)> at_exit,
           std::function<void()> on_quit);

    void screen_init();
    void screen_restore();
    void screen_flush();
    void screen_push();
    void screen_pop();
    // Clears the visible page of text memory in the current text attribute.
    void clear_screen();

    void put_text(int column, int row, std::string_view text);
    void put_text_attr(int column, int row, uint8_t attribute, std::string_view text);
    void put_text_centered(int row, std::string_view text);
    void fill_rect(int column, int row, int width, int height, uint16_t cell);
    void draw_frame(int column, int row, int width, int height, uint8_t attribute, std::string_view frame_set);

    void draw_menu(int column, int row, int width, int visible, int first, int current, const MenuList& list,
                   const char* title);
    int run_menu(int column, int row, int width, int visible, bool save, const char* title, MenuList& list);
    int run_centered_menu(int column, int row, int width, int height, int min_width, const char* title,
                          MenuList& list);
    int ask_yes_no(std::string_view key);
    int input_field(std::string& buffer, int column, int row, int max_length, std::string_view key,
                    std::string_view prefix, std::string_view suffix, int kind);
    void show_message(int column, int row, std::string_view key, bool wait);
    // The same box with the given lines.
    void show_lines(int column, int row, const std::vector<std::string>& lines, bool wait);
    void show_info_panel(std::string_view key);
    void show_wait();
    void draw_title_screen();

    // Reads a key as the console library does: a normal key gives its code, an extended key
    // gives 0 and then its scan code.
    int getch();

    std::function<void(int)> menu_selection_callback;
    static void no_selection_callback(int) {}

    bool active() const { return active_; }
    uint16_t cell(int column, int row) const { return buffer_[size_t(row * kColumns + column)]; }
    bool cursor_visible() const { return cursor_visible_; }
    int stack_depth() const { return int(stack_.size()); }

private:
    std::string frame_set(std::string_view key, size_t length);
    void set_cell(int column, int row, uint16_t cell);
    // Writes a text from a cell on, in the attribute (-1: keeping the cells' attributes).
    void write_text(int column, int row, int attribute, std::string_view text);
    void show_cursor(int column, int row);
    void hide_cursor();
    int line_count(std::string_view key);

    plat::Machine& m_;
    text::Its& its_;
    std::function<void(std::function<void()>)> at_exit_;
    std::function<void()> on_quit_;
    std::vector<uint16_t> buffer_;
    std::vector<std::vector<uint16_t>> stack_;
    bool active_ = false;
    bool exit_registered_ = false;
    uint8_t text_attribute_ = 0x07;
    bool cursor_visible_ = true;
    int pending_scan_ = -1;
};

}  // namespace setup
