// The sound card the setup program chose: SOUNDCRD.INF and the driver file it names, in the
// game's data folder (the installation folder recorded in C:\ZENK.INI after an installation
// from the CD, else the folder of the programs, drive D:).
#pragma once

#include <string>

#include "launcher/options.h"
#include "platform/dos_files.h"

namespace launcher {

struct SoundCardChoice {
    enum class Kind {
        NotConfigured,  // no SOUNDCRD.INF: the setup was never run
        Driver,         // a card that the sound driver plays on
        NoSound,        // the "No Sound" card: the table starts without the driver, silent
        Speaker,        // the "PC Speaker" card: without the driver, effects on the speaker
        Damaged,        // SOUNDCRD.INF or its driver file cannot be used (`problem` says why)
    };
    Kind kind = Kind::NotConfigured;
    std::string driver_file;  // as SOUNDCRD.INF names it
    std::string problem;
};

// The data folder as a DOS path prefix ("C:\RIZUROV\" or "D:\"): the folder recorded under
// ZENK:PINCD in C:\ZENK.INI when it exists, else the root of D:.
std::string find_data_folder(plat::DosFiles& files);

// Reads SOUNDCRD.INF in `folder` (a DOS path prefix ending in "\") and the driver file it
// names there.
SoundCardChoice read_sound_card(plat::DosFiles& files, const std::string& folder);

// How the table starts with the chosen card: "No Sound" without the driver and with the sound
// effects off; "PC Speaker" (and --speaker, whatever the card) without the driver, the effects
// on the PC speaker; a card with samples with the driver.
void apply_sound_card(const SoundCardChoice& card, LaunchOptions& o);

}  // namespace launcher
