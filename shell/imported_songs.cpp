#include "shell/imported_songs.h"

#include <iterator>

#include "host/run_local.h"

namespace {

host::RunLocal<std::list<ImportedSong>>& kept() {
  static host::RunLocal<std::list<ImportedSong>> songs{{}};
  return songs;
}

host::RunLocal<std::uint64_t>& last_id() {
  static host::RunLocal<std::uint64_t> id{0};
  return id;
}

}  // namespace

const std::list<ImportedSong>& ImportedSongs::all(const host::World& world) { return kept().in(world); }

const ImportedSong* ImportedSongs::at(const host::World& world, std::size_t index) {
  const auto& songs = kept().in(world);
  if (index >= songs.size()) {
    return nullptr;
  }
  return &*std::next(songs.begin(), static_cast<std::ptrdiff_t>(index));
}

bool ImportedSongs::add(const host::World& world, ImportedSong song) {
  auto& songs = kept().in(world);
  if (songs.size() >= kMax || song.notes.empty()) {
    return false;
  }
  song.id = ++last_id().in(world);
  songs.push_back(std::move(song));
  return true;
}

bool ImportedSongs::remove(const host::World& world, std::size_t index) {
  auto& songs = kept().in(world);
  if (index >= songs.size()) {
    return false;
  }
  songs.erase(std::next(songs.begin(), static_cast<std::ptrdiff_t>(index)));
  return true;
}
