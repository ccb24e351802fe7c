// A small program for testing the hosts: it sets the 320x240 unchained mode, draws bars,
// keeps the last key byte, counts frames, and leaves on Esc or when the host asks.
#include <csignal>
#include <cstdio>
#include <vector>

#include "hosts/json.h"
#include "hosts/program.h"
#include "platform/dos.h"

namespace {

class Probe : public host::Program {
public:
    std::string name() const override { return "probe"; }

    void run(plat::Machine& m, plat::Dos& dos) override {
        m_ = &m;
        // The command tail keeps its leading space, so " refuse" is compared with the space
        // included.
        if (dos.command_tail() == " refuse") {
            dos.print("refused\r\n");
            dos.exit(0);
        }
        const uint8_t saved_mode = m.bios_get_video_mode();
        // The sequencer's memory mode is set to 0x06 over mode 13h, which turns chain-4 off so
        // each plane is addressed on its own.
        m.bios_set_video_mode(0x13);
        m.out16(0x3C4, 0x0604);
        // Bit 7 of CRTC register 0x11 write-protects registers 0-7, so it is cleared before the
        // timing words below. Each word carries the register index in its low byte and the value
        // in its high byte.
        m.out8(0x3D4, 0x11);
        m.out8(0x3D5, uint8_t(m.vga().crtc(0x11) & 0x7F));
        for (uint16_t w : {0x0D06, 0x3E07, 0x4109, 0xEA10, 0xAC11, 0xDF12, 0x0014, 0xE715, 0x0616, 0xE317})
            m.out16(0x3D4, uint16_t(w));
        // Colour c gets the DAC values (c&63, 2c&63, 63-(c&63)); c=50 gives (50, 36, 13), which
        // the shot test checks.
        for (int c = 0; c < 256; ++c) {
            m.out8(0x3C8, uint8_t(c));
            m.out8(0x3C9, uint8_t(c & 0x3F));
            m.out8(0x3C9, uint8_t((c * 2) & 0x3F));
            m.out8(0x3C9, uint8_t(63 - (c & 0x3F)));
        }
        // Vertical bars: colour = x / 2, one plane at a time.
        for (int x = 0; x < 320; ++x) {
            // The map mask (sequencer index 2) selects the plane 1<<(x&3) that holds column x.
            // Each plane row is 80 bytes, so the offset is y*80+x/4.
            m.out16(0x3C4, uint16_t(0x0002 | (0x100 << (x & 3))));
            for (int y = 0; y < 240; ++y) m.wr8(plat::FarPtr(0xA000, uint16_t(y * 80 + x / 4)), uint8_t(x / 2));
        }
        // 320x400 bytes, the 128,000 the map test expects.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 320; ++x) map_[size_t(y * 320 + x)] = uint8_t(x ^ y);
        const plat::FarPtr old9 = dos.get_vector(9);
        dos.set_vector(9, m.register_code("probe keys", [this, &m](plat::Regs&) {
            // The raw scan byte is kept and the interrupt controller is acknowledged; 0x01 is
            // Esc's press.
            last_ = m.in8(0x60);
            m.out8(0x20, 0x20);
        }));
        const bool interrupt_self = dos.command_tail() == " interrupt";
        for (;;) {
            // Waiting for retrace to end and then begin counts exactly one frame for each retrace
            // start.
            m.spin_until([&] { return (m.in8(0x3DA) & 8) == 0; });
            m.spin_until([&] { return (m.in8(0x3DA) & 8) != 0; });
            ++frames_;
            if (interrupt_self && frames_ == 10) std::raise(SIGINT);  // as Ctrl-C in the terminal
            if (last_ == 0x01 || m.quit_requested()) break;
        }
        dos.set_vector(9, old9);
        m.bios_set_video_mode(saved_mode);
        // Exit code 1 only if the loop counted no frame.
        dos.exit(frames_ > 0 ? 0 : 1);
    }

    void dump_state(host::JsonWriter& w) override {
        w.field("table", "probe");
        w.field("last_scan_code", int64_t(last_));
        w.field("frames_seen", int64_t(frames_));
        w.field("gravity", int64_t(gravity_));
    }
    bool set_variable(std::string_view name, int64_t v) override {
        if (name != "gravity") return false;
        gravity_ = v;
        return true;
    }
    bool put_ball(const host::BallPut&) override { return false; }
    bool read_map(std::vector<uint8_t>& out) override {
        out = map_;
        return true;
    }

private:
    plat::Machine* m_ = nullptr;
    uint8_t last_ = 0x8C;
    int64_t frames_ = 0;
    int64_t gravity_ = 4;
    std::vector<uint8_t> map_ = std::vector<uint8_t>(320 * 400);
};

}  // namespace

int main(int argc, char** argv) {
    Probe p;
    return host::run_program(argc, argv, p);
}
