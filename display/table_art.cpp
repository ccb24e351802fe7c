#include "display/table_art.h"

namespace display {

namespace {
// 5x7 capital letters for the name on the stand-in picture (bit 4 = leftmost column).
constexpr uint8_t kLetters[26][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 25, 21, 19, 17, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};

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
    // The name, three points per letter dot, centred near the top.
    constexpr int kScale = 3;
    const int width = int(title.size()) * 6 * kScale;
    const int x0 = (kPictureWidth - width) / 2, y0 = 60;
    for (size_t n = 0; n < title.size(); ++n) {
        const char c = title[n];
        if (c < 'A' || c > 'Z') continue;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col)
                if (kLetters[c - 'A'][r] & (0x10 >> col))
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            put(x0 + int(n) * 6 * kScale + col * kScale + dx, y0 + r * kScale + dy,
                                kLetter);
    }
    // Grey ramp: colours 0-63 from black to white, the rest a grey of their number.
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = uint8_t(i < 64 ? i * 4 + i / 16 : i);
        for (int c = 0; c < 3; ++c) art.palette[size_t(i) * 3 + size_t(c)] = v;
    }
    return art;
}

}  // namespace display
