/*
 * Models the VGA card's four planes and its register sets, and turns them into a 320x240 RGB
 * picture. set_mode loads register defaults for text mode 03h or mode 13h. port_write and
 * port_read give the CPU the index/data register pairs. mem_read and mem_write pass through the
 * latches and the write modes those registers select. Each write to a sequencer or graphics
 * controller register recomputes plain_write_, which lets the inline mem_write skip
 * mem_write_slow. render reads the planes through the DAC from the start address that
 * latch_at_retrace copied, so a new start address shows only after the next retrace.
 */
#include "platform/vga.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
// CRT controller registers 00h-18h that set_mode loads for mode 13h.
constexpr uint8_t kCrtcMode13[25] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                     0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                     0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
// CRT controller registers 00h-18h that set_mode loads for text mode.
constexpr uint8_t kCrtcMode03[25] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                     0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                     0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
// The sixteen colours of the text mode palette (DAC values 0-63).
constexpr uint8_t kEgaColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
}  // namespace

Vga::Vga() {
    // The planes must exist before set_mode runs; it keeps their contents here because they were
    // just zeroed.
    for (auto& p : planes_) p.assign(0x10000, 0);
    set_mode(0x03, true);
}

void Vga::set_mode(uint8_t mode, bool keep_memory) {
    // Bit 7 is dropped from the stored mode; whether memory is cleared depends only on
    // keep_memory.
    mode_ = mode & 0x7F;
    if (!keep_memory)
        for (auto& p : planes_) std::fill(p.begin(), p.end(), 0);
    // Any mode other than 13h gets the text-mode register values.
    const bool graphics = mode_ == 0x13;
    // Sequencer register 4 is 0Eh in mode 13h, which has bit 3 set, so chain4() is true only after
    // a mode 13h set.
    seq_ = {0x03, uint8_t(graphics ? 0x01 : 0x00), uint8_t(graphics ? 0x0F : 0x03), 0x00,
            uint8_t(graphics ? 0x0E : 0x02), 0, 0, 0};
    gc_.fill(0);
    gc_[5] = graphics ? 0x40 : 0x10;
    gc_[6] = graphics ? 0x05 : 0x0E;
    gc_[7] = graphics ? 0x0F : 0x00;
    gc_[8] = 0xFF;
    crtc_.fill(0);
    std::memcpy(crtc_.data(), graphics ? kCrtcMode13 : kCrtcMode03, 25);
    attr_.fill(0);
    for (int i = 0; i < 16; ++i) attr_[i] = uint8_t(i);
    attr_[0x10] = graphics ? 0x41 : 0x0C;
    attr_[0x12] = 0x0F;
    misc_ = 0x63;
    dac_.fill(0);
    // Both modes load the sixteen text colours. Mode 13h adds a grey ramp in entries 16-31: entry
    // 16 is 3 and entry 31 is 63.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) dac_[i * 3 + c] = kEgaColours[i][c];
    if (graphics)
        for (int i = 16; i < 32; ++i)
            for (int c = 0; c < 3; ++c) dac_[i * 3 + c] = uint8_t((i - 16) * 4 + 3);
    pel_mask_ = 0xFF;
    latched_start_ = 0;
    attr_flipflop_data_ = false;
    // This must come after seq_ and gc_ are loaded; in mode 13h chain-4 makes the plain path
    // false.
    update_write_path();
}

void Vga::update_write_path() {
    // The plain path applies only when unchained, in write mode 0, with no rotate, no logic
    // function, set/reset disabled and a full bit mask. Only then does a mask-only store give the
    // same bytes as mem_write_slow.
    plain_write_ = !chain4() && (gc_[5] & 3) == 0 && (gc_[3] & 0x1F) == 0 && (gc_[1] & 0x0F) == 0 &&
                   gc_[8] == 0xFF;
}

uint8_t Vga::mem_read(uint16_t offset) {
    // In chain-4 the low two offset bits pick the plane and the rest address it with those bits
    // cleared: offset 1235h reads plane 1 at 1234h. The latches are not loaded in this mode.
    if (chain4()) return planes_[offset & 3][offset & 0xFFFC];
    // An unchained read loads all four latches for later write mode 1 or logic functions. Graphics
    // register 4 picks which plane's byte is returned.
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
    return latch_[gc_[4] & 3];
}

void Vga::mem_write_slow(uint16_t offset, uint8_t v) {
    if (chain4()) {
        planes_[offset & 3][offset & 0xFFFC] = v;
        return;
    }
    const uint8_t mask = seq_[2] & 0x0F;
    const uint8_t write_mode = gc_[5] & 3;
    for (int p = 0; p < 4; ++p) {
        if (!(mask & (1 << p))) continue;
        uint8_t out;
        if (write_mode == 1) {
            // Write mode 1 stores the latches and ignores v, so one read and one write copy all
            // four planes at an address.
            out = latch_[p];
        } else {
            uint8_t val = v;
            const uint8_t rot = gc_[3] & 7;
            // The data byte is rotated right by the count in graphics register 3.
            if (rot) val = uint8_t((val >> rot) | (val << (8 - rot)));
            // With set/reset enabled for a plane, that plane gets all ones or all zeros from the
            // set/reset register instead of the data.
            if (write_mode == 0 && (gc_[1] & (1 << p))) val = (gc_[0] & (1 << p)) ? 0xFF : 0x00;
            // Write mode 2 fills plane p from bit p of the unrotated CPU byte.
            if (write_mode == 2) val = (v & (1 << p)) ? 0xFF : 0x00;
            switch ((gc_[3] >> 3) & 3) {
                case 1: val &= latch_[p]; break;
                case 2: val |= latch_[p]; break;
                case 3: val ^= latch_[p]; break;
                default: break;
            }
            const uint8_t bitmask = gc_[8];
            // The bit mask takes its set bits from the new value and the rest from the latch.
            out = uint8_t((val & bitmask) | (latch_[p] & ~bitmask));
            if (bitmask == 0xFF) out = val;
        }
        planes_[p][offset] = out;
    }
}

void Vga::port_write(uint16_t port, uint8_t v) {
    switch (port) {
        case 0x3C0:
            // One port alternates between index and data. The flip-flop goes back to index when
            // input status 1 is read.
            if (!attr_flipflop_data_) {
                attr_index_ = v & 0x1F;
            } else {
                attr_[attr_index_] = v;
            }
            attr_flipflop_data_ = !attr_flipflop_data_;
            break;
        case 0x3C2: misc_ = v; break;
        case 0x3C4: seq_index_ = v & 7; break;
        case 0x3C5:
            seq_[seq_index_] = v;
            // The map mask and memory mode can change the write path, so it is re-evaluated.
            update_write_path();
            break;
        case 0x3C6: pel_mask_ = v; break;
        case 0x3C7: dac_read_index_ = v; dac_read_comp_ = 0; break;
        case 0x3C8: dac_write_index_ = v; dac_write_comp_ = 0; break;
        case 0x3C9:
            // DAC values keep 6 bits. The index advances after every third component, so 768
            // writes after setting index 0 load all 256 colours; the 8-bit index wraps from 255 to
            // 0.
            dac_[dac_write_index_ * 3 + dac_write_comp_] = v & 0x3F;
            if (++dac_write_comp_ == 3) {
                dac_write_comp_ = 0;
                ++dac_write_index_;
            }
            break;
        case 0x3CE: gc_index_ = v & 15; break;
        case 0x3CF:
            gc_[gc_index_] = v;
            update_write_path();
            break;
        case 0x3B4:
        case 0x3D4: crtc_index_ = v & 31; break;
        case 0x3B5:
        case 0x3D5: {
            const uint8_t i = crtc_index_;
            // Indexes above 18h have no register and are ignored.
            if (i > 0x18) break;
            // Bit 7 of register 11h write-protects registers 0-7.
            if ((crtc_[0x11] & 0x80) && i <= 7) {
                // Write protection: only the line compare bit of the overflow register.
                if (i == 7) crtc_[7] = uint8_t((crtc_[7] & ~0x10) | (v & 0x10));
                break;
            }
            crtc_[i] = v;
            break;
        }
        default: break;
    }
}

uint8_t Vga::port_read(uint16_t port, uint8_t status) {
    switch (port) {
        case 0x3C0: return attr_index_;
        case 0x3C1: return attr_[attr_index_];
        case 0x3C4: return seq_index_;
        case 0x3C5: return seq_[seq_index_];
        case 0x3C6: return pel_mask_;
        case 0x3C8: return dac_write_index_;
        case 0x3C9: {
            // Reads use their own index and component counter, independent of the write side.
            uint8_t v = dac_[dac_read_index_ * 3 + dac_read_comp_];
            if (++dac_read_comp_ == 3) {
                dac_read_comp_ = 0;
                ++dac_read_index_;
            }
            return v;
        }
        case 0x3CC: return misc_;
        case 0x3CE: return gc_index_;
        case 0x3CF: return gc_[gc_index_];
        case 0x3B4:
        case 0x3D4: return crtc_index_;
        case 0x3B5:
        case 0x3D5: return crtc_index_ <= 0x18 ? crtc_[crtc_index_] : 0xFF;
        case 0x3BA:
        // Reading input status resets the attribute flip-flop, so the next 3C0h write is an index.
        // The status byte comes from the caller.
        case 0x3DA: attr_flipflop_data_ = false; return status;
        default: return 0xFF;
    }
}

void Vga::latch_at_retrace() { latched_start_ = start_address(); }

uint16_t Vga::line_compare() const {
    // Bit 4 of register 07h becomes bit 8 and bit 6 of register 09h becomes bit 9: 18h = FFh with
    // both set gives 3FFh.
    return uint16_t(crtc_[0x18] | ((crtc_[0x07] & 0x10) << 4) | ((crtc_[0x09] & 0x40) << 3));
}

// Register 13h counts units of 2, 4 or 8 plane bytes. An offset of 28h in byte mode gives 80 plane
// bytes per row, which is 320 pixels across four planes.
int Vga::row_pitch() const {
    int offset = crtc_[0x13];
    if (crtc_[0x14] & 0x40) return offset * 8;   // doubleword mode
    if (!(crtc_[0x17] & 0x40)) return offset * 4; // word mode
    return offset * 2;                            // byte mode
}

uint32_t Vga::dac_rgb(uint8_t index) const {
    index &= pel_mask_;
    auto c = [&](int k) {
        uint32_t v = dac_[index * 3 + k] & 0x3F;
        // Widens 6-bit DAC values to 8 bits by repeating the top bits: 63 becomes 255 and 42
        // becomes 170.
        return (v << 2) | (v >> 4);
    };
    return (c(0) << 16) | (c(1) << 8) | c(2);
}

void Vga::render(uint32_t* out) const {
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = dac_rgb(uint8_t(i));
    // In mode 03h, with graphics register 6 bit 0 clear, the frame is filled with colour 0.
    if (mode_ == 0x03 && !chain4() && (gc_[6] & 1) == 0) {
        std::fill(out, out + kScreenW * kScreenH, lut[0]);
        return;
    }
    if (chain4()) {
        // 320x200, centred in the 240 rows.
        std::fill(out, out + kScreenW * kScreenH, overscan_rgb());
        // There are 20 rows of overscan above and below, because (240 - 200) / 2 = 20.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                // The start address counts groups of four bytes in chain-4. The 16-bit cast wraps
                // the address within the 64 KiB window.
                uint16_t a = uint16_t(latched_start_ * 4 + y * 320 + x);
                out[(y + 20) * kScreenW + x] = lut[planes_[a & 3][a & 0xFFFC]];
            }
        return;
    }
    const int pitch = row_pitch();
    const int lc = line_compare();
    // Register 09h bits 0-4 hold scan lines per row minus one; 2 means each row is scanned twice.
    const int max_scan = (crtc_[0x09] & 0x1F) + 1;  // scan lines per row (2: double scan)
    for (int r = 0; r < kScreenH; ++r) {
        // Each of the 240 output rows stands for two scan lines of a 480-line display.
        const int s = r * 2;  // the first scan line of this screen row
        uint16_t base;
        if (s <= lc) {
            base = uint16_t(latched_start_ + (s / max_scan) * pitch);
        } else {
            base = uint16_t(((s - lc - 1) / max_scan) * pitch);
        }
        uint32_t* row = out + r * kScreenW;
        for (int x = 0; x < kScreenW; ++x)
            row[x] = lut[planes_[x & 3][uint16_t(base + (x >> 2))]];
    }
}

}  // namespace plat
