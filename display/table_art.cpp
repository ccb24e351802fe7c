#include "display/table_art.h"

#include "display/table_data.h"

namespace display {

namespace {
constexpr uint8_t kBackground = 0x10;
constexpr uint8_t kFrame = 0x30;
constexpr uint8_t kLetter = 0x3C;
constexpr uint8_t kLaneFloor = 0xEC;
}  // namespace

TableArt placeholder_art(std::string_view title) {
    TableArt art;
    art.picture.assign(kPictureBytes, kBackground);
    auto put = [&](int x, int y, uint8_t c) {
        if (x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight)
            art.picture[size_t(y) * kPictureWidth + size_t(x)] = c;
    };
    // A faint diagonal pattern so that scrolling shows.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (((x + y) & 31) == 0) put(x, y, uint8_t(kBackground + 4));
    for (int i = 0; i < 4; ++i) {
        for (int x = i; x < kPictureWidth - i; ++x) {
            put(x, i, kFrame);
            put(x, kPictureHeight - 1 - i, kFrame);
        }
        for (int y = i; y < kPictureHeight - i; ++y) {
            put(i, y, kFrame);
            put(kPictureWidth - 1 - i, y, kFrame);
        }
    }
    // A floor across the shooter lane, in a colour that every table's physics takes for a
    // wall, so that a served ball waits there as on a real table.
    for (int y = 384; y < 388; ++y)
        for (int x = 276; x < kPictureWidth - 4; ++x) put(x, y, kLaneFloor);
    // The name in the dot text's large font, three points per glyph dot, centred near the top.
    constexpr int kScale = 3;
    const FontData& font = shared_fonts().large;
    const int cell = (font.columns + 1) * kScale;
    const int x0 = (kPictureWidth - int(title.size()) * cell) / 2, y0 = 60;
    for (size_t n = 0; n < title.size(); ++n) {
        const uint8_t* glyph = font.glyph(uint8_t(title[n]));
        for (int r = 0; r < font.rows; ++r)
            for (int col = 0; col < font.columns; ++col)
                if (glyph[r] & (0x80 >> col))
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            put(x0 + int(n) * cell + col * kScale + dx, y0 + r * kScale + dy, kLetter);
    }
    // Grey ramp: colours 0-63 from black to white, the rest a grey of their number.
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = uint8_t(i < 64 ? i * 4 + i / 16 : i);
        for (int c = 0; c < 3; ++c) art.palette[size_t(i) * 3 + size_t(c)] = v;
    }
    return art;
}

}  // namespace display
