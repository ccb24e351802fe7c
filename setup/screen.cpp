/*
 * Keeps an 80 by 25 back buffer of character-attribute cells: the drawing calls (put_text,
 * fill_rect, draw_frame, the menus and dialogs) write only into it, and screen_flush copies it to
 * text memory, which each dialog does before it waits for a key. screen_init must run first; while
 * the buffer is empty (before it, or after screen_restore) every drawing call does nothing.
 * screen_push and screen_pop save and restore whole buffers, so a menu run with `save` leaves the
 * screen as it found it. Menu lists are 1-based; an item starting with ':' is drawn as a centered
 * title, one starting with '%' as a separator line. getch splits an extended key into 0 and its
 * scan code, and calls on_quit when the host asks the program to leave.
 */
#include "setup/screen.h"

#include <algorithm>
#include <cstdlib>

namespace setup {

namespace {
// Cell i sits at byte offset 2 * i: the low byte is the character, the high byte the attribute.
constexpr plat::FarPtr kTextMemory(plat::addr::kTextSeg, 0);
// BIOS data area: cursor position of page 0 (column, row) and cursor shape.
constexpr plat::FarPtr kBiosCursorPos(plat::addr::kBiosDataSeg, 0x50);
constexpr plat::FarPtr kBiosCursorShape(plat::addr::kBiosDataSeg, 0x60);
constexpr uint16_t kCursorNormal = 0x0607, kCursorHidden = 0x2000;

// Byte length, taken as the column count: one byte per column.
int text_length(std::string_view s) { return int(s.size()); }
}  // namespace

// ---------------------------------------------------------------- menu lists

void list_init(MenuList& list) {
    list.items.clear();
    list.longest = 0;
    // Positions are 1-based, so 1 is the first item even in an empty list.
    list.current = 1;
}

void list_add(MenuList& list, std::string_view text, int32_t value) {
    // The count is capped so that count(), an int16_t, stays positive.
    if (list.items.size() >= 0x7FFF) return;
    list.items.push_back(MenuItem{std::string(text), value});
    // `longest` is in bytes and is clamped to the int16_t range.
    if (int(text.size()) > list.longest) list.longest = int16_t(std::min<size_t>(text.size(), 0x7FFF));
}

void list_free(MenuList& list) { list_init(list); }

// Valid positions run from 1 to count(); 0 or count() + 1 give null.
const MenuItem* list_item(const MenuList& list, int position) {
    if (position < 1 || position > list.count()) return nullptr;
    return &list.items[size_t(position - 1)];
}

// Linear search: with duplicate values the first match wins.
int list_select_value(MenuList& list, int32_t value) {
    for (int i = 0; i < list.count(); ++i)
        if (list.items[size_t(i)].value == value) {
            list.current = int16_t(i + 1);
            return i + 1;
        }
    return -1;
}

// No range check here; run_menu moves or clamps an invalid current position itself.
void list_set_current(MenuList& list, int position) { list.current = int16_t(position); }

// ---------------------------------------------------------------- screen

Screen::Screen(plat::Machine& m, text::Its& its, std::function<void(std::function<void()>)> at_exit,
               std::function<void()> on_quit)
    : m_(m), its_(its), at_exit_(std::move(at_exit)), on_quit_(std::move(on_quit)) {
    // A callback that does nothing, so run_menu can always call it.
    menu_selection_callback = no_selection_callback;
}

void Screen::screen_init() {
    buffer_.assign(kColumns * kRows, 0);
    // The buffer starts as what is on screen, so the first flush changes nothing until something
    // is drawn.
    for (int i = 0; i < kColumns * kRows; ++i) buffer_[size_t(i)] = m_.rd16(kTextMemory + uint16_t(i * 2));
    hide_cursor();
    active_ = true;
    // The exit handler is registered only once, even when init runs again.
    if (!exit_registered_ && at_exit_) {
        exit_registered_ = true;
        at_exit_([this] { screen_restore(); });
    }
}

void Screen::screen_restore() {
    if (!active_) return;
    // An empty buffer makes drawing, flushing and pushing do nothing until the next screen_init.
    buffer_.clear();
    stack_.clear();
    text_attribute_ = 0x07;
    // clear_screen writes text memory directly, with the attribute just reset to 0x07.
    clear_screen();
    show_cursor(0, 0);
    active_ = false;
}

void Screen::screen_flush() {
    // Nothing is written before screen_init or after screen_restore.
    if (buffer_.empty()) return;
    for (int i = 0; i < kColumns * kRows; ++i) m_.wr16(kTextMemory + uint16_t(i * 2), buffer_[size_t(i)]);
}

void Screen::screen_push() {
    // A push past kStackDepth (9) screens, or one made while inactive, is dropped.
    if (int(stack_.size()) >= kStackDepth || buffer_.empty()) return;
    stack_.push_back(buffer_);
}

void Screen::screen_pop() {
    if (stack_.empty()) return;
    // Popping while inactive discards the saved screen without restoring it.
    if (!buffer_.empty()) buffer_ = std::move(stack_.back());
    stack_.pop_back();
}

void Screen::clear_screen() {
    // The attribute goes in the high byte: attribute 0x07 gives the cell 0x0720.
    const uint16_t blank = uint16_t((text_attribute_ << 8) | ' ');
    for (int i = 0; i < kColumns * kRows; ++i) m_.wr16(kTextMemory + uint16_t(i * 2), blank);
}

void Screen::show_cursor(int column, int row) {
    // The position is clamped to columns 0..79 and rows 0..24 before it is written to the BIOS
    // data area.
    m_.wr8(kBiosCursorPos, uint8_t(std::clamp(column, 0, kColumns - 1)));
    m_.wr8(kBiosCursorPos + 1, uint8_t(std::clamp(row, 0, kRows - 1)));
    m_.wr16(kBiosCursorShape, kCursorNormal);
    cursor_visible_ = true;
}

void Screen::hide_cursor() {
    m_.wr16(kBiosCursorShape, kCursorHidden);
    cursor_visible_ = false;
}

// ---------------------------------------------------------------- drawing

void Screen::set_cell(int column, int row, uint16_t cell) {
    // Cells outside the screen are dropped (a frame never wraps into the next row).
    if (buffer_.empty() || column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    buffer_[size_t(row * kColumns + column)] = cell;
}

void Screen::write_text(int column, int row, int attribute, std::string_view text) {
    if (buffer_.empty() || row < 0 || row >= kRows) return;
    if (column < 0) {
        // A negative column drops that many leading characters: column -3 with "Hello" writes "lo"
        // at column 0.
        if (size_t(-column) >= text.size()) return;
        text.remove_prefix(size_t(-column));
        column = 0;
    }
    size_t at = size_t(row * kColumns + column);
    for (char c : text) {
        // Only the end of the buffer stops the text, so a long text runs on into the following
        // rows.
        if (at >= buffer_.size()) break;
        // Attribute -1 keeps each cell's attribute and replaces only the character.
        const uint16_t high = attribute < 0 ? uint16_t(buffer_[at] & 0xFF00) : uint16_t(attribute << 8);
        buffer_[at++] = uint16_t(high | uint8_t(c));
    }
}

void Screen::put_text(int column, int row, std::string_view text) { write_text(column, row, -1, text); }

void Screen::put_text_attr(int column, int row, uint8_t attribute, std::string_view text) {
    write_text(column, row, attribute, text);
}

// A 20-character text starts at column (80 - 20) / 2 = 30.
void Screen::put_text_centered(int row, std::string_view text) { put_text((kColumns - text_length(text)) / 2, row, text); }

void Screen::fill_rect(int column, int row, int width, int height, uint16_t cell) {
    if (buffer_.empty()) return;
    const int x0 = std::max(column, 0), y0 = std::max(row, 0);
    // Clipped to the screen; a zero or negative width or height draws nothing.
    const int x1 = std::min(column + width, kColumns), y1 = std::min(row + height, kRows);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) buffer_[size_t(y * kColumns + x)] = cell;
}

std::string Screen::frame_set(std::string_view key, size_t length) {
    // A missing or short set is padded with blanks.
    std::string s = its_.its_get(key);
    // The set is padded to `length` characters, so fixed indexes into it stay in range.
    if (s.size() < length) s.resize(length, ' ');
    return s;
}

void Screen::draw_frame(int x, int y, int w, int h, uint8_t a, std::string_view s) {
    // Width and height are the inner size; the box spans w + 2 by h + 2 cells. Set index 0 is the
    // horizontal line, 1 the vertical, and 2 to 5 the corners: top left, top right, bottom left,
    // bottom right.
    auto ch = [&](size_t i) { return uint16_t((a << 8) | uint8_t(i < s.size() ? s[i] : ' ')); };
    fill_rect(x, y, w + 2, h + 2, uint16_t((a << 8) | ' '));
    set_cell(x, y, ch(2));
    set_cell(x + w + 1, y, ch(3));
    set_cell(x, y + h + 1, ch(4));
    set_cell(x + w + 1, y + h + 1, ch(5));
    for (int i = x + 1; i <= x + w; ++i) {
        set_cell(i, y, ch(0));
        set_cell(i, y + h + 1, ch(0));
    }
    for (int j = y + 1; j <= y + h; ++j) {
        set_cell(x, j, ch(1));
        set_cell(x + w + 1, j, ch(1));
    }
}

// A negative line count from the text modules becomes 0.
int Screen::line_count(std::string_view key) { return std::max(its_.its_line_count(key), 0); }

// ---------------------------------------------------------------- menus

void Screen::draw_menu(int x, int y, int w, int d, int f, int c, const MenuList& list, const char* title) {
    // Indexes 7 and 8 of this set are the left and right ends of a separator row.
    const std::string single = frame_set("SingleWin", 9);
    draw_frame(x, y, w, d, attr_frame, single);
    // The title is centered over the inner width, on the top border.
    if (title) put_text_attr(x + (w - text_length(title) + 2) / 2, y, attr_title, title);
    for (int p = f; p < f + d; ++p) {
        const MenuItem* item = list_item(list, p);
        if (!item) break;
        const int row = y + 1 + (p - f);
        const uint8_t attr = p == c ? attr_selected : attr_normal;
        const std::string& t = item->text;
        // A ':' item fills its row in the title attribute; the centering counts the colon, which
        // is not drawn.
        if (!t.empty() && t[0] == ':') {
            fill_rect(x + 1, row, w, 1, uint16_t(attr_title << 8));
            put_text_attr(x + 1 + (w - text_length(t)) / 2, row, attr_title, std::string_view(t).substr(1));
        } else if (!t.empty() && t[0] == '%') {
            const auto cell = [&](size_t i) { return uint16_t((attr_frame << 8) | uint8_t(single[i])); };
            set_cell(x, row, cell(7));
            for (int i = x + 1; i <= x + w; ++i) set_cell(i, row, cell(0));
            set_cell(x + w + 1, row, cell(8));
        } else {
            put_text_attr(x + 1, row, attr, t);
            // The rest of the row takes the item's attribute, so the highlight covers the full
            // width.
            if (text_length(t) < w) fill_rect(x + 1 + text_length(t), row, w - text_length(t), 1, uint16_t((attr << 8) | ' '));
        }
    }
}

namespace {
bool selectable(const MenuList& list, int p) {
    const MenuItem* item = list_item(list, p);
    // Separator items (value -200) can never be chosen.
    return item && item->value != menu_value_separator;
}
}  // namespace

int Screen::run_menu(int x, int y, int w, int d, bool save, const char* title, MenuList& list) {
    const int count = list.count();
    int cur = list.current;
    while (cur <= count && !selectable(list, cur)) ++cur;
    // With no selectable item at or after current, the menu stays on the clamped current item, and
    // Enter is then ignored.
    if (cur > count) cur = std::clamp<int>(list.current, 1, std::max(count, 1));
    if (title) w = std::max(w, text_length(title));
    w = std::max<int>(w, list.longest);
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Width and visible rows shrink so the inner area stays within the screen.
    if (x + w >= kColumns) w = kColumns - 1 - x;
    if (y + d > kRows - 1) d = kRows - 1 - y;
    // The window opens with the current item in view.
    int first = std::max(1, cur - d + 1);

    // The pushed screen is popped at the end, which takes the window away again.
    if (save) screen_push();
    draw_menu(x, y, w, d, first, cur, list, title);
    menu_selection_callback(cur);
    int result = menu_value_exit;
    for (;;) {
        screen_flush();
        const int key = getch();
        if (key == key_enter) {
            if (!selectable(list, cur)) continue;  // a menu without a choice: only Esc leaves
            list.current = int16_t(cur);
            result = cur;
            break;
        }
        if (key == key_esc) break;
        // Any other normal key is ignored; 0 announces an extended key whose scan code follows.
        if (key != 0) continue;
        const int scan = getch();
        if (scan == key_home) {
            int p = 1;
            while (p <= count && !selectable(list, p)) ++p;
            if (p <= count) cur = p;
            // Home goes to the first selectable item but scrolls to 1, so leading title rows show
            // again.
            first = 1;
        } else if (scan == key_up) {
            for (int p = cur - 1; p >= 1; --p)
                if (selectable(list, p)) {
                    cur = p;
                    break;
                }
            // Up past the window's top scrolls it so the current item becomes its first row.
            if (cur < first) first = cur;
        } else if (scan == key_end) {
            int p = count;
            while (p >= 1 && !selectable(list, p)) --p;
            if (p >= 1) cur = p;
            first = std::max(1, cur - d + 1);
        } else if (scan == key_down) {
            for (int p = cur + 1; p <= count; ++p)
                if (selectable(list, p)) {
                    cur = p;
                    break;
                }
            // Down past the window's bottom scrolls it: current 13 with 8 rows makes first at
            // least 6.
            if (cur - d + 1 > first) first = cur - d + 1;
        } else {
            // Other extended keys change nothing and cause no redraw.
            continue;
        }
        draw_menu(x, y, w, d, first, cur, list, title);
        menu_selection_callback(cur);
    }
    if (save) screen_pop();
    // The callback lasts for one menu only; each caller must set it again.
    menu_selection_callback = no_selection_callback;
    // The chosen 1-based position, or menu_value_exit (-100) on Esc.
    return result;
}

int Screen::run_centered_menu(int x, int y, int width, int height, int m, const char* title, MenuList& list) {
    // Rows shown are the item count capped at height - 2. With 5 items, width 80, x 1, y 2, height
    // 11 and v 20, the menu opens at x = 1 + 30 = 31, y = 2 + 3 - 1 = 4.
    const int g = std::min<int>(list.count(), height - 2);
    int v = std::max<int>(m, list.longest);
    if (title) v = std::max(v, text_length(title));
    return run_menu(x + (width - v) / 2, y + (height - g) / 2 - 1, m, g, true, title, list);
}

int Screen::ask_yes_no(std::string_view key) {
    MenuList list;
    list_init(list);
    const int n = line_count(key);
    // Prompt lines become ':' title items with the separator value, so they cannot be chosen.
    for (int i = 0; i < n; ++i) list_add(list, std::string(":") + its_.its_get_line(key, int16_t(i)), menu_value_separator);
    list_add(list, "%", menu_value_separator);
    list_add(list, its_.its_get("YesWord"), 0);
    list_add(list, its_.its_get("NoWord"), 1);
    // count - 1 is the Yes item, which is therefore preselected.
    list_set_current(list, list.count() - 1);
    const int p = run_centered_menu(1, 2, 80, 11, list.longest, nullptr, list);
    // 0 for yes, 1 for no, menu_value_exit on Esc.
    const int result = p < 0 ? menu_value_exit : list_item(list, p)->value;
    list_free(list);
    return result;
}

// ---------------------------------------------------------------- dialogs

int Screen::input_field(std::string& b, int x, int y, int n, std::string_view key, std::string_view prefix,
                        std::string_view suffix, int kind) {
    if (n < 1) n = 1;
    // A longer preset text is cut to the maximum length.
    if (int(b.size()) > n) b.resize(size_t(n));
    const std::string single = frame_set("SingleWin", 9);
    // A missing prompt still gets one row, where the field stands.
    const int lines = std::max(line_count(key), 1);
    const int width = text_length(prefix) + n + text_length(suffix) + 2;
    // The frame is always 70 wide, whatever the prompt or field length.
    draw_frame(x, y, 70, lines, attr_frame, single);
    for (int i = 0; i < lines; ++i) put_text_attr(x + 3, y + 1 + i, attr_frame, its_.its_get_line(key, int16_t(i)));
    // The field stands on the last prompt row, five columns after its text.
    const int fy = y + lines;
    const int fx = x + 5 + text_length(its_.its_get_line(key, int16_t(lines - 1)));
    int result = 0;
    for (;;) {
        fill_rect(fx, fy, width, 1, uint16_t((attr_selected << 8) | ' '));
        put_text_attr(fx + 1, fy, attr_selected, std::string(prefix) + b + std::string(suffix));
        show_cursor(fx + 1 + text_length(prefix) + text_length(b), fy);
        screen_flush();
        int k = getch();
        // Extended keys are folded into key_extended + scan code, so a scan code cannot be
        // mistaken for a character.
        if (k == 0) k = key_extended + getch();
        if (k == key_enter) break;
        if (k == key_esc) {
            // Esc clears the buffer and returns -1; Enter returns 0 and keeps it.
            b.clear();
            result = -1;
            break;
        }
        // Cursor keys are ignored: editing happens only at the end of the text.
        if (k == key_extended + key_home || k == key_extended + key_up || k == key_extended + key_right ||
            k == key_extended + key_end || k == key_extended + key_down)
            continue;
        if (k == key_extended + key_left || k == key_backspace) {
            // A one-character field never empties; typing replaces its character.
            if (n != 1 && !b.empty()) b.pop_back();
            continue;
        }
        bool take = false;
        if (kind == input_any) {
            // input_any takes any byte from 32 to 255 unchanged.
            take = k >= 32 && k <= 255;
        } else {
            // Drive and path fields are uppercase.
            if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
            if (kind == input_drive) {
                take = k >= 'A' && k <= 'Z';
            } else if (k == '\\') {
                // A backslash is taken only after some text and never twice in a row.
                take = !b.empty() && b.back() != '\\';
            } else {
                // Path characters are letters, digits 1 to 9 and the underscore.
                take = (k >= 'A' && k <= 'Z') || (k >= '1' && k <= '9') || k == '_';
            }
        }
        if (!take) continue;
        if (n == 1) b.assign(1, char(k));
        else if (int(b.size()) < n) b.push_back(char(k));
    }
    hide_cursor();
    return result;
}

void Screen::show_message(int x, int y, std::string_view key, bool wait) {
    std::vector<std::string> lines;
    // A missing text still gives one empty line.
    for (int i = 0; i < std::max(line_count(key), 1); ++i) lines.emplace_back(its_.its_get_line(key, int16_t(i)));
    show_lines(x, y, lines, wait);
}

void Screen::show_lines(int x, int y, const std::vector<std::string>& text, bool wait) {
    const int lines = std::max(int(text.size()), 1);
    // The box moves up so that its bottom border is at most on row 23.
    if (y + lines > 22) y = 22 - lines;
    draw_frame(x, y, 70, lines, 0x4E, frame_set("SingleWin", 9));
    for (int i = 0; i < int(text.size()); ++i) put_text_attr(x + 3, y + 1 + i, 0x4F, text[size_t(i)]);
    // The cursor stands after the last line's text.
    show_cursor(x + 3 + (text.empty() ? 0 : text_length(text.back())), y + lines);
    screen_flush();
    // One key, an extended key's scan code included.
    if (wait && getch() == 0) getch();
    hide_cursor();
}

void Screen::show_info_panel(std::string_view key) {
    // SolidWin indexes: 0 top, 1 left, 2 bottom, 3 right edge.
    const std::string solid = frame_set("SolidWin", 4);
    draw_frame(36, 2, 40, 19, 0x70, std::string(9, ' '));
    // The inner area spans columns 37 to 76 and rows 3 to 21; the right edge is drawn over column
    // 77 afterwards.
    fill_rect(37, 3, 40, 19, 0x7020);
    const auto cell = [&](size_t i, uint8_t a) { return uint16_t((a << 8) | uint8_t(solid[i])); };
    for (int c = 37; c <= 76; ++c) {
        set_cell(c, 2, cell(0, 0x7F));
        set_cell(c, 22, cell(2, 0x78));
    }
    for (int r = 2; r <= 22; ++r) {
        set_cell(36, r, cell(1, 0x7F));
        set_cell(77, r, cell(3, 0x78));
    }
    // An empty key draws only the empty panel.
    if (key.empty()) return;
    const int n = line_count(key);
    int row = 3;
    for (int i = 0; i < n; ++i) {
        const std::string_view line = its_.its_get_line(key, int16_t(i));
        if (!line.empty() && line[0] == '@') {
            long v = std::strtol(std::string(line.substr(1)).c_str(), nullptr, 10);
            // "@n" moves to row n + 3, at most 22; a value out of range counts as 0. "@5" moves to
            // row 8.
            if (v < 0 || v > 32764) v = 0;
            row = std::min<int>(int(v) + 3, 22);
            continue;
        }
        // Lines stay inside the panel: none below its last inner row, none past its right edge.
        if (row > 21) break;
        if (!line.empty() && line[0] == ':') {
            // With a 10-byte line, col is 53 and at most 24 characters are written.
            const int col = 39 + (38 - text_length(line)) / 2;
            put_text_attr(col, row, 0x7E, line.substr(1, size_t(std::max(0, 77 - col))));
        } else if (!line.empty() && line[0] == '%') {
            for (int c = 37; c <= 76; ++c) set_cell(c, row, cell(0, 0x71));
        } else {
            // At most 39 characters, so the text ends by column 76.
            put_text(38, row, line.substr(0, 39));
        }
        ++row;
    }
}

void Screen::show_wait() {
    // A 40-wide box on rows 11 to 13, its text centered on row 12.
    draw_frame(20, 11, 40, 1, 0x0F, frame_set("SingleWin", 9));
    put_text_centered(12, its_.its_get("Wait"));
    screen_flush();
}

void Screen::draw_title_screen() {
    // Bars on rows 0 and 24, with the byline ending at column 78.
    fill_rect(0, 0, kColumns, 1, title_bar_cell);
    put_text(1, 0, its_.its_get("TopTitle"));
    fill_rect(0, 24, kColumns, 1, title_bar_cell);
    const std::string_view by = its_.its_get("ByLine");
    put_text(79 - text_length(by), 0, by);
    put_text_centered(24, its_.its_get("BotLine"));
    // Rows 1 to 23 only, so the bars and their texts are kept.
    fill_rect(0, 1, kColumns, 23, 0x17B1);
}

// ---------------------------------------------------------------- keyboard

int Screen::getch() {
    if (pending_scan_ >= 0) {
        // The second call after an extended key returns the scan code held from the first.
        const int s = pending_scan_;
        pending_scan_ = -1;
        return s;
    }
    // Waits until a key arrives or the host asks the program to quit.
    m_.spin_until([this] { return m_.bios_key_available() || m_.quit_requested(); });
    if (!m_.bios_key_available()) {
        on_quit_();
        // Reached only if on_quit returns; Esc then ends the current dialog.
        return key_esc;
    }
    const uint16_t key = m_.bios_read_key();
    const uint8_t ascii = uint8_t(key);
    // ASCII 0 or 0xE0 marks an extended key, whose scan code is the high byte.
    if (ascii == 0 || ascii == 0xE0) {
        pending_scan_ = key >> 8;
        return 0;
    }
    return ascii;
}

}  // namespace setup
