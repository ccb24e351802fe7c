// Sound of the machine stand-in: the PC speaker (timer channel 2 gated by port 61h) and the
// resident sound driver's voices, mixed to 44100 Hz stereo for the host.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/machine.h"
#include "platform/sound_driver.h"

namespace plat {

constexpr int kAudioRate = 44100;

class Audio {
public:
    explicit Audio(Machine& m);
    ~Audio();

    void set_sink(AudioSink* sink) { sink_ = sink; }
    AudioSink* sink() const { return sink_; }

    // Produces the samples up to time `t` with the current speaker and voice state.
    // Called before any change of that state and at every retrace.
    void render_to(Time t);

    SoundDriver& driver() { return *driver_; }

    // Speaker state as the hardware has it now (for tests): tone frequency in Hz, 0 = silent.
    double speaker_frequency() const;

private:
    Machine& m_;
    AudioSink* sink_ = nullptr;
    std::unique_ptr<SoundDriver> driver_;
    uint64_t samples_done_ = 0;  // output samples produced since time 0
    double speaker_phase_ = 0;
    std::vector<int32_t> mix_;
    std::vector<int16_t> out_;
};

}  // namespace plat
