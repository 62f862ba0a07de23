// Adding a parent's song: a MIDI file becomes a song for this run, or one line says why not.
#pragma once

// What a parent's "add a song" does with a MIDI file: the file becomes a song kept with the family's data
// (played on the songs screen, taught by the key lesson), or one line says why not and nothing changes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/world.h"

namespace songs {

struct AddedSong {
  bool added = false;
  std::string line;  // for the parent, either way
};

AddedSong add_song_from_file(const host::World& world, std::span<const std::uint8_t> bytes,
                             std::string_view file_name, std::optional<int> track = std::nullopt);

}  // namespace songs
