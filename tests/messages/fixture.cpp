/*
 * Builds the hand-made test fonts and a table run ready for message tests. The constructor reads
 * the command line, can then clear driver_present, points the game at the test fonts, sets the
 * video mode and selects page 0. dots() reads the list back up to its first zero offset. frames()
 * steps the message animation.
 */
#include "fixture.h"

#include <array>

#include "display/dmd.h"
#include "display/video.h"

namespace msgtest {

namespace {

// Glyph k's rows come from a multiplicative hash of k and the row number, masked to the leftmost
// `columns` bits. For example, 5 columns give uint8_t(0xFF00 >> 5) = 0xF8. Bytes past `rows` in
// each glyph stay zero. Setting bit 7 of row 0 puts a dot at each glyph's column 0, row 0, which
// first_dot relies on.
template <size_t Glyphs, size_t Bytes>
std::array<uint8_t, Glyphs * Bytes> patterned(unsigned columns, unsigned rows) {
    std::array<uint8_t, Glyphs * Bytes> a{};
    for (size_t k = 1; k < Glyphs; ++k)  // glyph 0, the blank, stays empty
        for (size_t r = 0; r < rows; ++r) {
            const unsigned h = unsigned(k * 2654435761u + r * 40503u) >> 11;
            uint8_t bits = uint8_t((h ^ (h >> 8)) & (0xFF00u >> columns));
            if (r == 0) bits |= 0x80;  // never an empty glyph
            a[k * Bytes + r] = bits;
        }
    return a;
}

}  // namespace

// The statics are built once. The arrays live as long as the FontSet that points at their data.
const display::FontSet& test_fonts() {
    static const auto large = patterned<65, 8>(7, 7);
    static const auto medium = patterned<64, 5>(5, 5);
    static const auto small = patterned<64, 5>(4, 5);
    static const display::FontSet fonts = {
        {0x20, 65, 8, 7, 7, 16, large.data()},
        {0x20, 64, 5, 5, 5, 11, medium.data()},
        {0x20, 64, 5, 4, 5, 8, small.data()},
    };
    return fonts;
}

Program::Program(const engine::TableDef& def, bool driver, char players)
    : run(def, rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt)), g(*run.g) {
    engine::read_command_line(g);
    // This comes after read_command_line, so the driver can be dropped even when the command line
    // found one.
    if (!driver) g.driver_present = 0;
    g.fonts = &test_fonts();
    display::init_video(g);
    display::select_page(g, 0);
}

// The loop stops at the first zero offset or at the end of the list. Each colour is cut to its low
// byte.
std::vector<std::pair<uint16_t, uint8_t>> Program::dots() const {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    const auto& l = g.DotList;
    for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != 0; ++i)
        out.push_back({l.offsets[i], uint8_t(l.colours[i])});
    return out;
}

void Program::frames(int n) {
    for (int i = 0; i < n; ++i) display::animate_dmd(g);
}

uint8_t Program::dac255_red() { return run.m.vga().dac_component(255, 0); }

}  // namespace msgtest
