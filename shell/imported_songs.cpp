/*
 * Reaches the songs held by the run's KeptData by their place in the list, keeping none itself.
 */
#include "shell/imported_songs.h"

#include <iterator>

const std::list<ImportedSong>& ImportedSongs::all(const host::World& world) {
  return KeptData::of(world).songs();
}

const ImportedSong* ImportedSongs::at(const host::World& world, std::size_t index) {
  const auto& songs = all(world);
  if (index >= songs.size()) {
    return nullptr;
  }
  return &*std::next(songs.begin(), static_cast<std::ptrdiff_t>(index));
}

bool ImportedSongs::add(const host::World& world, ImportedSong song) {
  return KeptData::of(world).add_song(std::move(song));
}

bool ImportedSongs::remove(const host::World& world, std::size_t index) {
  const ImportedSong* song = at(world, index);
  // KeptData deletes by id, since places shift as songs go; a place past the end gives false.
  return song != nullptr && KeptData::of(world).delete_song(song->id);
}
