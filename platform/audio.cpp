/*
 * Turns elapsed time into output frames. Each frame mixes the PC speaker's square wave with the
 * driver's voices in 32-bit stereo, then clamps the result to 16 bits and passes it to the sink.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace plat {

Audio::Audio(Machine& m) : m_(m), driver_(std::make_unique<SoundDriver>(m)) {}
Audio::~Audio() = default;

double Audio::speaker_frequency() const {
    const auto& ch2 = m_.pit(2);
    // Sounds only when port 61h bits 0 and 1 are both set and channel 2 runs with a reload of at
    // least 2.
    if ((m_.port61() & 3) != 3 || !ch2.running || ch2.reload < 2) return 0;
    return double(kPitHz) / double(ch2.reload);
}

void Audio::render_to(Time t) {
    // The 128-bit product avoids overflow. One second of time gives a target of 44100 frames.
    const uint64_t target = uint64_t((__uint128_t(t) * kAudioRate) / kUnitsPerSecond);
    if (target <= samples_done_) return;
    const size_t frames = size_t(target - samples_done_);
    // The count moves on even without a sink, so a sink attached later gets no backlog.
    samples_done_ = target;
    if (!sink_) return;
    mix_.assign(frames * 2, 0);
    const double freq = speaker_frequency();
    // Tones at or above half the output rate are left out.
    if (freq > 0 && freq < kAudioRate / 2) {
        const double step = freq / kAudioRate;
        for (size_t i = 0; i < frames; ++i) {
            const int s = speaker_phase_ < 0.5 ? 5000 : -5000;
            mix_[i * 2] += s;
            mix_[i * 2 + 1] += s;
            speaker_phase_ += step;
            if (speaker_phase_ >= 1) speaker_phase_ -= 1;
        }
    }
    driver_->mix(mix_.data(), frames, kAudioRate);
    out_.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
        out_[i] = int16_t(std::clamp(mix_[i], -32768, 32767));
    sink_->write(out_.data(), frames);
}

}  // namespace plat
