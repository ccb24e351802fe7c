// The file helpers of the module loader and the sound start-up: the library's file loading
// routines (sound/loader.h) under the names the loader uses.
#pragma once

#include "sound/loader.h"

namespace sound::loader_files {

using sound::FileHandle;
using sound::huge_add;
using sound::Loader;

}  // namespace sound::loader_files
