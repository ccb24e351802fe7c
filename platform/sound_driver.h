// The resident sound driver stand-in. The launcher places a small entry block in shared
// memory (the signature below); a far call to that block reaches this driver, which runs in
// the calling program and reads the launcher's SampleRecords and sample data from memory.
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"

namespace plat {

class Machine;
struct Regs;

// Signature at the driver's far entry address, written by the launcher.
constexpr char kDriverSignature[8] = {'R', 'Z', 'S', 'N', 'D', 'D', 'R', 'V'};

// The driver's function numbers (in BX) that the table programs call.
namespace driver_fn {
constexpr uint16_t kMusicOff = 0x09;
constexpr uint16_t kMusicOn = 0x0A;
constexpr uint16_t kPlaySample = 0x0C;
constexpr uint16_t kStopVoice = 0x0F;
constexpr uint16_t kStereo = 0x11;
constexpr uint16_t kShutdown = 0x1C;
}  // namespace driver_fn

// Field offsets of the 96-byte SampleRecord.
namespace sample_record {
constexpr uint16_t kSize = 96;
constexpr uint16_t kFlags = 0x00;       // bit 4: playable form (else delta-coded)
constexpr uint16_t kAddress = 0x2D;     // linear address of the data, FFFFFFFFh none
constexpr uint16_t kVoice = 0x33;       // voice now playing the sample, FFh none
constexpr uint16_t kNumber = 0x34;      // sample number, FFFFh not entered
constexpr uint16_t kLength = 0x36;      // data length in bytes
constexpr uint16_t kRate = 0x45;        // playback rate in Hz
constexpr uint16_t kData = 0x5C;        // far pointer to the data
constexpr uint8_t kFlagPlayable = 0x10;
}  // namespace sample_record

class SoundDriver {
public:
    static constexpr int kVoices = 8;

    explicit SoundDriver(Machine& m);

    // The far entry: function number in BX, arguments in the other registers.
    void call(Regs& r);

    // Adds the voices' output for `frames` stereo frames at `rate` Hz into `mix`.
    void mix(int32_t* mix, size_t frames, int rate);

    struct Voice {
        bool playing = false;
        uint32_t data = 0;      // linear address of the sample data
        uint32_t length = 0;    // bytes
        bool delta = false;     // delta-coded data
        uint32_t rate = 11000;
        uint64_t pos_fp = 0;    // position in 32.32 fixed point
        int8_t delta_acc = 0;
        int pan = 0;            // -128 (left) .. +127 (right)
    };
    const Voice& voice(int n) const { return voices_[n]; }
    bool music_on() const { return music_on_; }
    int exit_calls() const { return exit_calls_; }
    uint64_t calls() const { return calls_; }

private:
    Machine& m_;
    std::array<Voice, kVoices> voices_{};
    int next_voice_ = 0;
    bool music_on_ = false;
    int exit_calls_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace plat
