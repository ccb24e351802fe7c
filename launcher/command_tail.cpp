/*
 * Builds the command tail that starts a table program and fills in the launcher's blocks in the
 * machine's memory. The tail packs the game settings and two far addresses into fixed character
 * positions. The driver entry holds the signature, and the sample block holds records followed by
 * sound data. After the table ends, read_results looks at the start of the sample block to find
 * the scores it wrote back.
 */
#include "launcher/command_tail.h"

#include <algorithm>

#include "launcher/samples.h"
#include "platform/sound_driver.h"

namespace launcher {

// Each nibble becomes '0'+nibble, so 10 to 15 come out as ':' to '?' rather than hex letters; for
// example, offset 1234h and segment ABCDh give "3412<=:;".
std::string encode_far_address(plat::FarPtr p) {
    const uint8_t bytes[4] = {uint8_t(p.off), uint8_t(p.off >> 8), uint8_t(p.seg), uint8_t(p.seg >> 8)};
    std::string s;
    for (uint8_t b : bytes) {
        s += char('0' + (b >> 4));
        s += char('0' + (b & 15));
    }
    return s;
}

std::string build_command_tail(const LaunchSettings& s) {
    std::string t = " ";                                                 // 81h
    t += s.demo ? 'D' : char('0' + std::clamp(s.players, 1, 4));          // 82h
    // Without the driver the address holds characters that are no hexadecimal digit: the
    // table then says "Music not connected" and plays its effects (when on) on the PC speaker.
    t += s.driver ? encode_far_address(s.driver_entry) : std::string(8, '@');  // 83h-8Ah
    t += encode_far_address(s.sample_bank);                               // 8Bh-92h
    t += std::string(11, '0');                                            // 93h-9Dh, not read
    t += '@';                                                             // 9Eh
    t += char('0' + std::clamp(s.balls, 0, 9));                           // 9Fh
    // Maps a slope of -1, 0 and +1 to '0', '1' and '2'.
    t += char('1' + std::clamp(s.slope, -1, 1));                          // A0h
    const int bits = (s.sound_effects ? 1 : 0) | (s.music ? 2 : 0) | (s.no_timer ? 4 : 0) |
                     (s.fourth_option ? 8 : 0);
    // The four flags give 0 to 15, which becomes '0' to '?'; sound effects plus music, for
    // example, gives '3'.
    t += char('0' + bits);                                                // A1h
    return t;
}

int place_launcher_blocks(plat::Machine& m) {
    for (int i = 0; i < 8; ++i) m.wr8(kDriverEntry + uint16_t(i), uint8_t(plat::kDriverSignature[i]));
    const auto samples = synthesise_samples();
    namespace sr = plat::sample_record;
    const uint32_t records = uint32_t(samples.size()) * sr::kSize;
    // Sound data starts at the first 16-byte boundary after the records, so each data address has
    // a zero offset when split into a segment.
    uint32_t data = (kSampleBank.linear() + records + 15) & ~15u;
    const uint32_t limit = uint32_t(plat::addr::kProgramPsp) << 4;
    int placed = 0;
    for (size_t n = 0; n < samples.size(); ++n) {
        const plat::FarPtr rec = kSampleBank + uint16_t(n * sr::kSize);
        for (uint16_t i = 0; i < sr::kSize; ++i) m.wr8(rec + i, 0);
        const auto& pcm = samples[n];
        // Data is cut off where the program's PSP begins; a sample with no room left gets a length
        // of 0 and the address FFFFFFFFh, and it is not counted.
        const uint32_t len = std::min<uint32_t>(uint32_t(pcm.size()), limit > data ? limit - data : 0);
        const plat::FarPtr where(uint16_t(data >> 4), uint16_t(data & 15));
        m.write_block(where, pcm.data(), len);
        m.wr8(rec + sr::kFlags, sr::kFlagPlayable);
        m.wr32(rec + sr::kAddress, len ? data : 0xFFFFFFFFu);
        m.wr8(rec + sr::kVoice, 0xFF);
        m.wr16(rec + sr::kNumber, uint16_t(n));
        m.wr32(rec + sr::kLength, len);
        m.wr16(rec + sr::kRate, 11000);
        m.wr32(rec + sr::kData, where.as_dword());
        // The next sample starts at the 16-byte boundary after this one.
        data = (data + len + 15) & ~15u;
        if (len) ++placed;
    }
    return placed;
}

// The scores overwrite the start of the sample block, so without the two marker bytes nothing came
// back; four 32-bit scores follow from offset 2.
std::optional<std::array<uint32_t, 4>> read_results(plat::Machine& m) {
    if (m.rd8(kSampleBank) != 0x53 || m.rd8(kSampleBank + 1) != 0x43) return std::nullopt;
    std::array<uint32_t, 4> scores{};
    for (int i = 0; i < 4; ++i) scores[i] = m.rd32(kSampleBank + uint16_t(2 + 4 * i));
    return scores;
}

}  // namespace launcher
