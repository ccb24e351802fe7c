/*
 * Implements the driver's far-call entry and its software mixer. call dispatches on the function
 * number in BX and changes the music flag or the eight voices. A play request reads a sample
 * record out of machine memory, copies its length, data address, coding and rate into the next
 * voice in turn, and returns the voice number in AL. mix is called separately and adds every
 * playing voice into a stereo int32 buffer, reading sample bytes straight from memory, so the
 * voices and their positions are the state the two methods share.
 */
#include "platform/sound_driver.h"

#include <algorithm>

#include "platform/machine.h"

namespace plat {

SoundDriver::SoundDriver(Machine& m) : m_(m) {}

void SoundDriver::call(Regs& r) {
    // Every entry is counted, including function numbers that reach the default case and do
    // nothing.
    ++calls_;
    switch (r.bx()) {
        case driver_fn::kMusicOff: music_on_ = false; break;
        case driver_fn::kMusicOn: music_on_ = true; break;
        case driver_fn::kPlaySample: {
            const FarPtr rec = FarPtr::from_dword(r.ecx);
            // Voices are handed out in turn, not by which one is free: after voice 7 comes voice
            // 0, so a ninth sample replaces whatever the first voice is still playing.
            const int v = next_voice_;
            next_voice_ = (next_voice_ + 1) % kVoices;
            Voice& voice = voices_[v];
            // Resetting the voice drops the position, delta accumulator and pan left over from its
            // previous sample.
            voice = Voice{};
            const uint32_t length = m_.rd32(rec + sample_record::kLength);
            const FarPtr data = FarPtr::from_dword(m_.rd32(rec + sample_record::kData));
            voice.data = data.linear();
            // Never read past the end of memory, whatever the record says.
            voice.length = std::min<uint32_t>(length, kMemorySize - voice.data);
            // A clear playable bit marks the data as delta-coded.
            voice.delta = !(m_.rd8(rec + sample_record::kFlags) & sample_record::kFlagPlayable);
            voice.rate = m_.rd16(rec + sample_record::kRate);
            // A zero length or zero rate leaves the voice silent, so mix never steps through it at
            // a zero rate.
            voice.playing = voice.length > 0 && voice.rate > 0;
            // The high half of EAX is kept and AX becomes the voice number, so AH reads 0.
            r.eax = (r.eax & 0xFFFF0000u) | uint8_t(v);
            break;
        }
        case driver_fn::kStopVoice: {
            const int v = r.al();
            if (v < kVoices) voices_[v].playing = false;
            break;
        }
        case driver_fn::kStereo: {
            const int v = r.al();
            // CX is taken as signed before clamping, so CX = FF00h (-256) becomes -128, full left.
            if (v < kVoices) voices_[v].pan = std::clamp(int(int16_t(r.cx())), -128, 127);
            break;
        }
        case driver_fn::kShutdown:
            ++exit_calls_;
            for (Voice& v : voices_) v.playing = false;
            music_on_ = false;
            break;
        default: break;
    }
}

// The output rate must be nonzero because it divides the step.
void SoundDriver::mix(int32_t* mix, size_t frames, int rate) {
    const Memory& mem = m_.memory();
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        // The step is the source rate over the output rate in 32.32 fixed point: 22050 Hz mixed at
        // 44100 Hz gives 0.5, so each source byte fills two frames.
        const uint64_t step = (uint64_t(v.rate) << 32) / uint64_t(rate);
        // Equal-power-ish linear pan: -128 left .. +127 right.
        const int right_gain = v.pan + 128;        // 0..255
        // Pan 0 gives right 128 and left 127; pan -128 gives right 0 and left 255.
        const int left_gain = 255 - right_gain;
        for (size_t i = 0; i < frames; ++i) {
            const uint32_t idx = uint32_t(v.pos_fp >> 32);
            if (idx >= v.length) {
                v.playing = false;
                break;
            }
            int s;
            if (v.delta) {
                // Delta-coded: advance the accumulator over the bytes passed.
                s = v.delta_acc;
            } else {
                s = int8_t(mem.read8(v.data + idx));
            }
            // The gain is halved, so a sample of 127 at full pan adds 127 * 255 / 2 = 16192 to one
            // channel.
            mix[i * 2] += s * left_gain / 2;
            mix[i * 2 + 1] += s * right_gain / 2;
            const uint64_t next = v.pos_fp + step;
            // For delta data, every byte from the current index up to the next whole position is
            // added with 8-bit wraparound, so bytes skipped when the step exceeds 1 still count; a
            // frame therefore outputs the sum of the bytes before its index.
            if (v.delta)
                for (uint32_t k = idx; k < uint32_t(next >> 32) && k < v.length; ++k)
                    v.delta_acc = int8_t(v.delta_acc + int8_t(mem.read8(v.data + k)));
            v.pos_fp = next;
        }
    }
}

}  // namespace plat
