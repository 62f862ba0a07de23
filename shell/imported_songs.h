// The parents' own songs for this run: up to eight, played on the songs screen and taught by the key lesson.
#pragma once

// The parents' own songs, imported from MIDI files and kept with the family's other data (KeptData), at
// most kMax of them. The songs screen plays them on the piano and the key lesson teaches them, numbered
// after its eight songs.

#include <cstddef>
#include <cstdint>
#include <list>

#include "host/world.h"
#include "shell/imported_song.h"
#include "shell/kept_data.h"

class ImportedSongs {
 public:
  static constexpr std::size_t kMax = KeptData::kMaxSongs;
  // The first imported song's lesson number (easy; normal adds 200): after the eight built-in songs.
  static constexpr std::int32_t kFirstLesson = 9;

  // In the order they were added.
  static const std::list<ImportedSong>& all(const host::World& world);
  // The song at a place (0 first), or null.
  static const ImportedSong* at(const host::World& world, std::size_t index);
  // Adds a song at the end and keeps it; false, and nothing changes, when kMax are kept already.
  static bool add(const host::World& world, ImportedSong song);
  // Deletes it from the run and the store; false when there is no such song.
  static bool remove(const host::World& world, std::size_t index);
};
