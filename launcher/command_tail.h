// The command tail with which the launcher starts a table program, and the launcher's
// memory: the sound driver's entry block, the sample block and the results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace launcher {

struct LaunchSettings {
    int players = 1;          // 1-4
    bool demo = false;
    int balls = 3;            // 0-9 (0 plays 256 balls; the launcher's options offer 1-9)
    int slope = 0;            // -1, 0, +1
    bool sound_effects = true;
    bool music = false;
    bool no_timer = false;
    bool fourth_option = false;  // palette-drawn flippers in the tables that have them
    bool driver = true;       // false: the driver address is left out, the table plays without it
    plat::FarPtr driver_entry;
    plat::FarPtr sample_bank;
};

// The command tail as DOS hands it to the program (the character at offset 81h first).
std::string build_command_tail(const LaunchSettings& s);

// The eight characters of a far address: offset low, offset high, segment low, segment high,
// each byte as two characters '0'+nibble, high nibble first.
std::string encode_far_address(plat::FarPtr p);

// Where the launcher keeps its blocks in the shared memory.
constexpr plat::FarPtr kDriverEntry{plat::addr::kLauncherSeg, 0};
constexpr plat::FarPtr kSampleBank{plat::addr::kSampleBankSeg, 0};

// Writes the driver entry block and the sample block (records and data) into memory.
// Returns the number of samples placed.
int place_launcher_blocks(plat::Machine& m);

// The scores of a ResultBlock at the sample block, or nothing when no results came back.
std::optional<std::array<uint32_t, 4>> read_results(plat::Machine& m);

}  // namespace launcher
