#pragma once

// Sending a kept take from the desktop program: the take's sound (our mixer's render, a 32-bit float WAV at
// 48 kHz) and its Standard MIDI File, saved side by side in the user's music folder (`xdg-user-dir MUSIC`,
// else the home folder), each written whole or not at all.

#include <filesystem>
#include <string>

#include "design/install.h"
#include "shell/tune_shelf.h"

namespace desktop {

// The folder `xdg-user-dir MUSIC` names when it exists, else $HOME; empty when neither.
std::filesystem::path music_dir();

// Saves "<folder>/starkeys-<made>-<colour>-<figure>.wav" and ".mid"; the path without its extension, or
// empty with `why` set.
std::filesystem::path send_take(const KeptTake& take, const design::ClipSource& clips,
                                const std::filesystem::path& folder, std::string& why);

}  // namespace desktop
