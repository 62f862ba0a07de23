#pragma once

#include <filesystem>
#include <string>

#include "host/world.h"

namespace desktop {

// `--import FILE`: a parent's MIDI file becomes one of the run's songs; the answer is one line either way
// (a file that cannot be read, or is not a song, changes nothing).
std::string import_song_file(host::World& world, const std::filesystem::path& path);

}  // namespace desktop
