// The text screen: writing and clipping, menus driven by keys, the input field.
#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "setup/screen.h"
#include "text/box.h"
#include "text/its.h"

namespace {

using setup::MenuList;

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : box_(files_), its_(box_), screen_(m_, its_, nullptr, [] { throw std::runtime_error("no more keys"); }) {
        its_.its_set("SETUP", "SingleWin", "\xC4\xB3\xDA\xBF\xC0\xD9 \xC3\xB4");
        its_.its_set("SETUP", "YesWord", " Yes ");
        its_.its_set("SETUP", "NoWord", " No ");
        screen_.screen_init();
    }
    // Queues a make and a break code for each key name, each 1000 time units after the one before,
    // so the screen reads them in order. An unknown name fails the ASSERT, which returns at once
    // and leaves the remaining keys unqueued.
    void keys(std::initializer_list<const char*> names) {
        plat::Time at = m_.now();
        for (const char* n : names) {
            plat::KeyBytes make, brk;
            ASSERT_TRUE(plat::key_bytes_for_name(n, make, brk)) << n;
            m_.queue_key_bytes(make, at += 1000);
            m_.queue_key_bytes(brk, at += 1000);
        }
    }
    // A cell holds the character in its low byte and the attribute in its high byte. For example,
    // 0x1E41 is character byte 0x41 with attribute 0x1E.
    char ch(int x, int y) { return char(screen_.cell(x, y) & 0xFF); }
    uint8_t attr(int x, int y) { return uint8_t(screen_.cell(x, y) >> 8); }
    std::string row_text(int x, int y, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += ch(x + i, y);
        return s;
    }

    plat::Machine m_;
    plat::DosFiles files_;
    text::Box box_;
    text::Its its_;
    setup::Screen screen_;
};

// put_text at x -3 drops the first three characters, so "abcdef" shows "def". Row 25 lies below
// the screen and takes nothing. Text reaching column 79 continues on the next row, but on row 24
// it stops at the last cell.
TEST_F(ScreenTest, TextAndRectanglesStayOnTheScreen) {
    screen_.fill_rect(0, 0, 80, 25, 0x0720);
    screen_.put_text(-3, 5, "abcdef");
    EXPECT_EQ(row_text(0, 5, 4), "def ");
    screen_.put_text(0, 25, "x");
    screen_.put_text(78, 6, "wrap");
    EXPECT_EQ(row_text(78, 6, 2), "wr");
    EXPECT_EQ(row_text(0, 7, 2), "ap");
    screen_.put_text(78, 24, "end");  // nothing past the last cell
    EXPECT_EQ(row_text(78, 24, 2), "en");

    // The rectangle from (-2,-1), 5 by 3, is clipped to columns 0..2 and row 0..1. Cell (2,1) is
    // filled, while (3,1) and (0,2) are not.
    screen_.fill_rect(-2, -1, 5, 3, 0x1E41);
    EXPECT_EQ(screen_.cell(2, 1), 0x1E41);
    EXPECT_EQ(screen_.cell(3, 1), 0x0720);
    EXPECT_EQ(screen_.cell(0, 2), 0x0720);
    screen_.fill_rect(78, 23, 5, 5, 0x1E42);
    EXPECT_EQ(screen_.cell(79, 24), 0x1E42);
    EXPECT_EQ(screen_.cell(77, 24), 0x0720);

    // A frame that runs off the screen does not wrap into the next row.
    screen_.draw_frame(70, 20, 20, 2, 0x1B, "\xC4\xB3\xDA\xBF\xC0\xD9 \xC3\xB4");
    // From column 70 a width of 20 would reach column 89. The cells past 79 are dropped, and
    // nothing appears at the start of row 21.
    EXPECT_EQ(ch(70, 20), '\xDA');
    EXPECT_EQ(screen_.cell(0, 21), 0x0720);
    EXPECT_EQ(screen_.cell(1, 21), 0x0720);
}

// Asked for row 20, the five-line box would pass the last row. Its frame starts at row 17 instead,
// with its lines on rows 18 to 22, three columns right of x.
TEST_F(ScreenTest, AMessageBoxThatWouldRunOffTheScreenMovesUp) {
    its_.its_set("SETUP", "Five", "1");
    text::ItsModule* mod = nullptr;
    its_.its_find_module("SETUP", &mod);
    // its_set gives the key one line, so the entry is edited in place to give it five.
    for (auto& e : mod->entries)
        if (e.key == "Five") e.lines = {"1", "2", "3", "4", "5"};
    screen_.show_message(3, 20, "Five", false);
    EXPECT_EQ(ch(3, 17), '\xDA');
    EXPECT_EQ(attr(3, 17), 0x4E);
    EXPECT_EQ(ch(6, 18), '1');
    EXPECT_EQ(attr(6, 18), 0x4F);
    EXPECT_EQ(ch(6, 22), '5');
}

// Lines added with -200 (the caption and separators) can't be chosen. Up from Alpha finds nothing
// choosable above it and stays at 3. End goes to Beta (4), not to the trailing separator.
TEST_F(ScreenTest, MenusSkipLinesThatCannotBeChosen) {
    MenuList list;
    setup::list_init(list);
    setup::list_add(list, ":Caption", -200);
    setup::list_add(list, "%", -200);
    setup::list_add(list, "Alpha", 1);
    setup::list_add(list, "Beta", 2);
    setup::list_add(list, "%", -200);
    keys({"up", "enter"});
    EXPECT_EQ(screen_.run_menu(10, 5, 20, 5, true, " T ", list), 3);
    EXPECT_EQ(list.current, 3);
    keys({"end", "enter"});
    EXPECT_EQ(screen_.run_menu(10, 5, 20, 5, false, nullptr, list), 4);
    // The caption centred in the title attribute, the separator with its tees.
    EXPECT_EQ(row_text(17, 6, 7), "Caption");
    EXPECT_EQ(attr(17, 6), setup::attr_title);
    EXPECT_EQ(ch(10, 7), '\xC3');
    EXPECT_EQ(ch(31, 7), '\xB4');
    EXPECT_EQ(attr(11, 9), setup::attr_selected);
    EXPECT_EQ(attr(11, 8), setup::attr_normal);
    // Esc: -100 and the current position as it was.
    keys({"home", "esc"});
    // Home moves the highlight, but Esc returns -100 and leaves current at the position it had
    // before, 4.
    EXPECT_EQ(screen_.run_menu(10, 5, 20, 5, false, nullptr, list), -100);
    EXPECT_EQ(list.current, 4);
}

// Twenty rows show 30 items. End scrolls until Item 30 sits on the last row, 22, which puts Item
// 11 (30 - 20 + 1) on the first row, 3.
TEST_F(ScreenTest, ALongMenuScrollsSoThatTheCurrentItemStaysVisible) {
    MenuList list;
    setup::list_init(list);
    for (int i = 1; i <= 30; ++i) setup::list_add(list, "Item " + std::to_string(i), i);
    keys({"end", "enter"});
    EXPECT_EQ(screen_.run_menu(10, 2, 20, 20, false, nullptr, list), 30);
    EXPECT_EQ(row_text(11, 3, 7), "Item 11");
    EXPECT_EQ(row_text(11, 22, 7), "Item 30");
    EXPECT_EQ(attr(11, 22), setup::attr_selected);
    // Shown again, the menu opens with the chosen item in view.
    keys({"up", "enter"});
    // The menu reopens at the kept position 30 without scrolling, so Up highlights row 21.
    EXPECT_EQ(screen_.run_menu(10, 2, 20, 20, false, nullptr, list), 29);
    EXPECT_EQ(attr(11, 21), setup::attr_selected);
}

// Panel lines beginning with ':' are titles and '%' are separators. "@n" places the following line
// n rows below row 3.
TEST_F(ScreenTest, InformationPanel) {
    its_.its_set("SETUP", "SolidWin", "\xDF\xDB\xDC\xDB");
    its_.its_set("SETUP", "Help", "");
    text::ItsModule* mod = nullptr;
    its_.its_find_module("SETUP", &mod);
    for (auto& e : mod->entries)
        if (e.key == "Help") e.lines = {":Title", "%", "plain", "@10", "low", "@99999", "far"};
    screen_.show_info_panel("Help");
    EXPECT_EQ(ch(36, 2), '\xDB');
    EXPECT_EQ(attr(36, 2), 0x7F);
    EXPECT_EQ(ch(50, 2), '\xDF');
    EXPECT_EQ(ch(50, 22), '\xDC');
    EXPECT_EQ(attr(77, 10), 0x78);
    EXPECT_EQ(row_text(55, 3, 5), "Title");  // 39 + (38 - 6) / 2
    EXPECT_EQ(attr(55, 3), 0x7E);
    EXPECT_EQ(ch(40, 4), '\xDF');
    EXPECT_EQ(attr(40, 4), 0x71);
    EXPECT_EQ(row_text(38, 5, 5), "plain");
    EXPECT_EQ(attr(38, 5), 0x70);
    // "@10" gives row 3 + 10 = 13.
    EXPECT_EQ(row_text(38, 13, 3), "low");
    // A row number out of range counts as 0.
    EXPECT_EQ(row_text(38, 3, 3), "far");
}

TEST_F(ScreenTest, YesNoQuestion) {
    its_.its_set("SETUP", "Q", " Really? ");
    keys({"enter"});
    // Enter on the first choice returns 0 and Down then Enter returns 1. Esc returns -100.
    EXPECT_EQ(screen_.ask_yes_no("Q"), 0);
    keys({"down", "enter"});
    EXPECT_EQ(screen_.ask_yes_no("Q"), 1);
    keys({"esc"});
    EXPECT_EQ(screen_.ask_yes_no("Q"), -100);
}

TEST_F(ScreenTest, InputFieldKinds) {
    its_.its_set("SETUP", "Prompt", "Drive?");
    std::string drive = "C";
    keys({"c", "d", "backspace", "enter"});
    // With a width of 1, the keys c, d, Backspace leave "D" in upper case. The ":" suffix is drawn
    // right after it, and the cursor is hidden again on return.
    EXPECT_EQ(screen_.input_field(drive, 3, 10, 1, "Prompt", "", ":", setup::input_drive), 0);
    EXPECT_EQ(drive, "D");
    EXPECT_EQ(row_text(3 + 5 + 6 + 1, 11, 2), "D:");
    EXPECT_FALSE(screen_.cursor_visible());

    std::string path;
    // The path kind drops the leading backslash, the second of two backslashes and the 0, giving
    // "A\1".
    keys({"backslash", "a", "backslash", "backslash", "0", "1", "enter"});
    EXPECT_EQ(screen_.input_field(path, 3, 17, 28, "Prompt", "C:\\", "", setup::input_path), 0);
    EXPECT_EQ(path, "A\\1");

    std::string any = "xy";
    keys({"z", "esc"});
    // Esc returns -1 and empties the value that was given as "xy".
    EXPECT_EQ(screen_.input_field(any, 3, 17, 3, "Prompt", "", "", setup::input_any), -1);
    EXPECT_EQ(any, "");
}

}  // namespace
