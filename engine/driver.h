// Calls into the resident sound driver that the launcher keeps in memory: a far call with
// the function number in BX and the arguments in the other registers. Nothing is called
// while driver_present is 0.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/sound_driver.h"

namespace engine {

struct Game;

// Driver function numbers: the driver's own list.
namespace driver_fn = plat::driver_fn;

// The call thunk: keeps the entry, saves DS, SI and DI around the far call, and for
// function 0Ch passes EAX = 0, ECX = the record's far address (from ES:DI) and DX = 1.
// Everything else the driver returns passes through in `r`.
void sound_driver_thunk(Game& g, plat::FarPtr entry, plat::Regs& r);

void driver_music_off(Game& g);
void driver_music_on(Game& g);
// Plays the SampleRecord at `record`; returns the voice now playing it (FFh when the driver
// is not present).
uint8_t driver_play_sample(Game& g, plat::FarPtr record);
void driver_stop_voice(Game& g, uint8_t voice);
// Stereo position p 0-15: -128 far left to +112.
void driver_stereo(Game& g, uint8_t voice, uint8_t position);
void driver_shutdown(Game& g);

}  // namespace engine
