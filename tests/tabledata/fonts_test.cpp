// The shared fonts of the dot text: their metrics, completeness, and codes outside a set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/table_data.h"
#include "tools/tablec/model.h"

namespace {

using display::FontData;

// True when every byte of the glyph is zero; with bytes 0 the loop does not run and the glyph
// counts as blank.
bool blank(const uint8_t* g, int bytes) {
    for (int i = 0; i < bytes; ++i)
        if (g[i]) return false;
    return true;
}

TEST(Fonts, HaveTheMetricsOfTheDotText) {
    const display::FontSet& f = display::shared_fonts();
    // Each case binds one shared font by reference to the metrics it must report; the large set
    // has 65 glyphs (20h to 60h), the medium and small sets 64 (20h to 5Fh).
    struct Expect {
        const FontData& font;
        int count, bytes, columns, rows, advance;
    } cases[] = {{f.large, 65, 8, 7, 7, 16}, {f.medium, 64, 5, 5, 5, 11}, {f.small, 64, 5, 4, 5, 8}};
    for (const Expect& e : cases) {
        EXPECT_EQ(e.font.first, 0x20);
        EXPECT_EQ(e.font.count, e.count);
        EXPECT_EQ(e.font.bytes_per_glyph, e.bytes);
        EXPECT_EQ(e.font.columns, e.columns);
        EXPECT_EQ(e.font.rows, e.rows);
        EXPECT_EQ(e.font.advance, e.advance);
        // Only the glyph's columns (from bit 7) and rows are used.
        const uint8_t unused = uint8_t(0xFF >> e.columns);
        for (int k = 0; k < e.count; ++k)
            for (int b = 0; b < e.bytes; ++b) {
                const uint8_t v = e.font.glyphs[k * e.bytes + b];
                // With 5 columns, unused is FFh >> 5 = 07h, so bits 2 to 0 of every byte must be
                // clear; for the large font's 7 columns only bit 0 must be.
                EXPECT_EQ(v & unused, 0) << "glyph " << k + 0x20;
                // Bytes past the glyph's rows are padding and must be zero; only the large font
                // has one, byte 7 of 8, since the others have 5 bytes for 5 rows.
                if (b >= e.rows) {
                    EXPECT_EQ(v, 0) << "glyph " << k + 0x20;
                }
            }
    }
}

TEST(Fonts, EveryCharacterTheTablesShowHasAGlyph) {
    const display::FontSet& f = display::shared_fonts();
    // Every letter, digit and sign the tables draw; the backquote is 60h.
    const std::string shown = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-!#,./?[]()'`:";
    for (const FontData* font : {&f.large, &f.medium, &f.small})
        for (char ch : shown) {
            if (ch == '`' && font != &f.large) continue;  // only the large set reaches 60h
            EXPECT_FALSE(blank(font->glyph(uint8_t(ch)), font->bytes_per_glyph)) << ch;
        }
    // The space glyph of the large font must draw nothing.
    EXPECT_TRUE(blank(f.large.glyph(' '), 8));
    // The narrow font shows the small glyphs' first three columns: digits and P stay apart.
    std::set<std::string> narrow;
    for (char ch : std::string("0123456789P")) {
        std::string key;
        // Masking each of the 5 rows with E0h keeps bits 7 to 5, the first three columns, so the
        // key is the five three-column rows joined into one string.
        for (int r = 0; r < 5; ++r) key += char(f.small.glyph(uint8_t(ch))[r] & 0xE0);
        narrow.insert(key);
    }
    // Two of the 11 characters with the same key would leave fewer than 11 entries in the set.
    EXPECT_EQ(narrow.size(), 11u);
}

TEST(Fonts, CodesOutsideASetDrawBlank) {
    const display::FontSet& f = display::shared_fonts();
    // Codes below 20h and from 60h up lie outside the 64 medium and small glyphs, 20h to 5Fh.
    for (uint8_t code : {uint8_t(0x60), uint8_t(0x7F), uint8_t(0xFF), uint8_t(0x1F), uint8_t(0x00)}) {
        EXPECT_TRUE(blank(f.medium.glyph(code), 5)) << int(code);
        EXPECT_TRUE(blank(f.small.glyph(code), 5)) << int(code);
    }
    EXPECT_FALSE(blank(f.large.glyph(0x60), 8));  // the large set's last glyph, a small mark
    // With 65 glyphs, 60h is the large set's last code and 61h its first code outside.
    EXPECT_TRUE(blank(f.large.glyph(0x61), 8));
    // The blank glyph is not a read past the set.
    const uint8_t* end = f.medium.glyphs + f.medium.count * f.medium.bytes_per_glyph;
    const uint8_t* g = f.medium.glyph(0x60);
    // With 64 glyphs of 5 bytes, end is glyphs + 320, which is where plain indexing would put
    // glyph 60h; the blank glyph must lie neither in the set nor in the 8 bytes after it.
    EXPECT_FALSE(g >= f.medium.glyphs && g < end + 8);
}

TEST(Fonts, AFontFileMustBeComplete) {
    // A two-glyph font, 20h and 21h, of 5 rows with 4 points each.
    const std::string head = "font small\ncolumns 4\nrows 5\nbytes 5\nadvance 8\nfirst 20h\ncount 2\n";
    const std::string g20 = "glyph 20h\n....\n....\n....\n....\n....\n";
    const std::string g21 = "glyph 21h !\n.#..\n.#..\n.#..\n....\n.#..\n";
    EXPECT_NO_THROW(tablec::parse_font_text(head + g20 + g21, "f.txt"));
    EXPECT_NO_THROW(tablec::parse_font_text(head + "\f\n\v \n" + g20 + g21, "f.txt"));  // blank lines
    struct Case {
        std::string text, expected;
    } cases[] = {
        {head + g20, "glyph 21h is missing"},
        {head + g20 + g21 + g21, "given twice"},
        {head + g20 + "glyph 21h\n.#..\n.#..\n", "ends early"},
        {head + g20 + "glyph 21h\n.#...\n", "5 points, 4 expected"},
        {head + g20 + "glyph 22h\n", "outside the font"},
        {head + g20 + "glyph 21h\n.x..\n", "'#' and '.' only"},
        // a short glyph followed by the next one
        {"font small\ncolumns 4\nrows 5\nbytes 5\nadvance 8\nfirst 20h\ncount 2\nglyph 20h\n....\n....\n" + g21,
         "f.txt:11: glyph ends early"},
        // settings that change the layout of glyphs already read
        {head + g20 + "bytes 9\n" + g21, "f.txt:14: font settings come before the glyphs"},
        {head + g20 + "count 1\n" + g21, "f.txt:14: font settings come before the glyphs"},
        {head + g20 + "rows 6\n" + g21, "f.txt:14: font settings come before the glyphs"},
        // settings out of their range
        {"font small\ncount 99999999999999999999\n", "f.txt:2: 'count' number out of range"},
        {"font small\ncount 300\n", "f.txt:2: 'count' out of range"},
        {"font small\nfirst 250\ncount 10\ncolumns 4\nrows 5\nbytes 5\nglyph 250\n", "f.txt:7: font settings"},
    };
    // A case that parses without throwing fails the test, and a SourceError must contain its
    // expected text.
    for (const Case& c : cases) {
        try {
            tablec::parse_font_text(c.text, "f.txt");
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const tablec::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Fonts, AFontMustHaveTheMetricsTheDotTextDraws) {
    // The dot text reads 7 rows of each large glyph: a large font of 5-byte glyphs would
    // read past the set.
    const std::string head = "font large\ncolumns 7\nrows 5\nbytes 5\nadvance 16\nfirst 20h\ncount 65\n";
    std::string text = head;
    // Builds 65 glyph headings from 20h to 60h, written in decimal by to_string, each followed by
    // five NUL placeholders.
    for (int c = 0x20; c <= 0x60; ++c) text += "glyph " + std::to_string(c) + "\n" + std::string(5, '\0');
    // Each NUL becomes a row of seven dots, so every glyph is blank and has 5 rows.
    for (size_t i; (i = text.find('\0')) != std::string::npos;) text.replace(i, 1, ".......\n");
    // Parsing accepts this font; only check_font_metrics refuses it.
    const tablec::Font f = tablec::parse_font_text(text, "large.txt");
    try {
        tablec::check_font_metrics(f, "large.txt");
        ADD_FAILURE() << "a large font of 5 rows was accepted";
    } catch (const tablec::SourceError& e) {
        EXPECT_NE(std::string(e.what()).find("large.txt: the large font has first 20h, count 65, bytes 8"),
                  std::string::npos)
            << e.what();
    }
    // Each font file in the source tree's display/fonts must pass the metric check, reported under
    // its own name.
    for (const tablec::Font& shared : tablec::parse_fonts(RZ_SOURCE_DIR "/display/fonts"))
        EXPECT_NO_THROW(tablec::check_font_metrics(shared, shared.name));
}

}  // namespace
