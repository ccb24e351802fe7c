// PNG files of pictures (screenshots, map previews).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Writes `w`×`h` pixels of 0xRRGGBB as an RGB PNG. Returns false on failure, and sets `error`
// to the reason (without the file's name, which can be long).
bool write_png_rgb(const std::string& path, const uint32_t* pixels, int w, int h, std::string* error = nullptr);
// Writes 8-bit indexed pixels with a 256-entry 0xRRGGBB palette.
bool write_png_indexed(const std::string& path, const uint8_t* pixels, int w, int h,
                       const uint32_t* palette, std::string* error = nullptr);

}  // namespace host
