// The help program's texts as an 80-column terminal shows them, in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "setup/help/help_text.h"

namespace {

size_t columns_of(const std::string& s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// With the play build's folder in them no line is longer than the terminal, and the status
// bar of the last page (the largest numbers at 80 columns) fits whole.
TEST(HelpText, EveryLineAndTheStatusBarFitEightyColumns) {
    for (const help::HelpText* t : {&help::kEnglish, &help::kGerman, &help::kFrench, &help::kSpanish}) {
        SCOPED_TRACE(t->lines);
        const std::string text = help::text_with_folder(*t, "build-play/bin");
        EXPECT_EQ(text.find("@BIN@"), std::string::npos);
        EXPECT_NE(text.find("build-play/bin/setup"), std::string::npos);
        size_t start = 0;
        int lines = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
            EXPECT_LE(columns_of(text.substr(start, end - start)), 80u) << text.substr(start, end - start);
        EXPECT_LE(columns_of(help::status_line(*t, lines - 22, lines, lines)), 80u);
    }
}
