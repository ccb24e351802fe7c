// The VGA stand-in: four 64 KiB planes, sequencer, graphics controller, CRT controller,
// attribute controller (overscan), DAC, and a renderer for what the monitor shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

constexpr int kScreenW = 320;
constexpr int kScreenH = 240;

class Vga {
public:
    Vga();

    // Video memory window A000:0000-FFFF as the CPU sees it.
    uint8_t mem_read(uint16_t offset);
    void mem_write(uint16_t offset, uint8_t v) {
        if (plain_write_) {
            // Write mode 0 with nothing but the map mask in effect: the common case.
            const uint8_t mask = seq_[2];
            if (mask & 1) planes_[0][offset] = v;
            if (mask & 2) planes_[1][offset] = v;
            if (mask & 4) planes_[2][offset] = v;
            if (mask & 8) planes_[3][offset] = v;
            return;
        }
        mem_write_slow(offset, v);
    }

    // Ports 3C0h-3DAh (and the mono aliases 3B4h/3B5h/3BAh). `status` is input status 1.
    void port_write(uint16_t port, uint8_t v);
    uint8_t port_read(uint16_t port, uint8_t status);

    // Called by the clock at the start of each vertical retrace: the display start is latched.
    void latch_at_retrace();

    // BIOS mode set: 03h (80x25 text), 13h (320x200 chained). Clears video memory unless
    // `keep_memory`.
    void set_mode(uint8_t mode, bool keep_memory = false);
    uint8_t mode() const { return mode_; }

    // Renders the picture of the current frame as 320x240 RGB (0xRRGGBB) pixels.
    // Unchained graphics: the page at the latched start address down to the split line,
    // then from offset 0. Chain-4 (mode 13h): 320x200 centred. Text mode: blank (the
    // text host reads text memory itself).
    void render(uint32_t* out) const;
    uint32_t overscan_rgb() const { return dac_rgb(attr_[0x11]); }
    uint32_t dac_rgb(uint8_t index) const;

    // Direct access for tests, hosts and tools.
    uint8_t plane_byte(int plane, uint16_t offset) const { return planes_[plane][offset]; }
    void set_plane_byte(int plane, uint16_t offset, uint8_t v) { planes_[plane][offset] = v; }
    uint8_t seq(uint8_t index) const { return seq_[index & 7]; }
    uint8_t gc(uint8_t index) const { return gc_[index & 15]; }
    uint8_t crtc(uint8_t index) const { return crtc_[index & 31]; }
    uint8_t attr(uint8_t index) const { return attr_[index & 31]; }
    uint8_t dac_component(uint8_t index, int c) const { return dac_[index * 3 + c]; }
    uint16_t latched_start() const { return latched_start_; }
    uint16_t start_address() const { return uint16_t((crtc_[0x0C] << 8) | crtc_[0x0D]); }
    // Line compare in scan lines (bits 8 and 9 from the overflow registers).
    uint16_t line_compare() const;
    bool chain4() const { return (seq_[4] & 0x08) != 0; }
    int row_pitch() const;  // bytes per row of the unchained picture

private:
    void mem_write_slow(uint16_t offset, uint8_t v);
    void update_write_path();

    std::array<std::vector<uint8_t>, 4> planes_;
    bool plain_write_ = false;
    std::array<uint8_t, 4> latch_{};
    std::array<uint8_t, 8> seq_{};
    std::array<uint8_t, 16> gc_{};
    std::array<uint8_t, 32> crtc_{};
    std::array<uint8_t, 32> attr_{};
    std::array<uint8_t, 768> dac_{};
    uint8_t misc_ = 0x63;
    uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0, attr_index_ = 0;
    bool attr_flipflop_data_ = false;
    uint8_t dac_write_index_ = 0, dac_read_index_ = 0;
    int dac_write_comp_ = 0, dac_read_comp_ = 0;
    uint8_t pel_mask_ = 0xFF;
    uint8_t mode_ = 0x03;
    uint16_t latched_start_ = 0;
};

}  // namespace plat
