// A table's pictures as the program carries them: the 320x400 playfield picture (which is
// also the collision and rule map) and its 256-colour palette.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace display {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 400;
constexpr size_t kPictureBytes = size_t(kPictureWidth) * kPictureHeight;  // 128000
constexpr uint16_t kHalfParagraphs = 0x0FA0;  // one half of the picture: 200 rows

struct TableArt {
    std::vector<uint8_t> picture;     // kPictureBytes colour bytes, row by row
    std::array<uint8_t, 768> palette{};  // red, green, blue per colour, 8-bit components
};

// A neutral stand-in for a table whose own pictures do not exist yet: a grey playfield
// with a frame and the table's name, in colours that no table reacts to, on a grey ramp;
// only a floor across the shooter lane is a wall, so that a served ball waits there.
TableArt placeholder_art(std::string_view title);

}  // namespace display
