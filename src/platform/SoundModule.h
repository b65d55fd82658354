#pragma once
// The sound module's entry point, shared by the module and the program that loads it.
#include "platform/Seams.h"

namespace zt {

inline constexpr char kSoundModuleName[] = "zetto-sound.so";
inline constexpr char kSoundModuleEntry[] = "zettoCreateSoundPlayer";
// Returns a new player the caller owns.
using SoundModuleCreate = ISoundPlayer *(*)();

}  // namespace zt
