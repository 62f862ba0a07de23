#include "songs/add_song.h"

#include "shell/imported_songs.h"
#include "songs/song_import.h"

namespace songs {

AddedSong add_song_from_file(const host::World& world, std::span<const std::uint8_t> bytes,
                             std::string_view file_name, std::optional<int> track) {
  const std::string name(file_name);
  if (ImportedSongs::all(world).size() >= ImportedSongs::kMax) {
    return {false, name + ": not added: " + std::to_string(ImportedSongs::kMax) +
                       " songs are kept already; delete one first"};
  }
  SongImport song = import_song_file(bytes, track, file_name);
  if (!song.song) {
    return {false, name + ": not added: " + song.error};
  }
  std::string line = name + ": added \"" + song.song->title + "\", " +
                     std::to_string(song.song->notes.size()) + " notes from track " +
                     std::to_string(song.song->track);
  if (song.song->shift != 0) {
    line += ", moved " + std::to_string(song.song->shift) + " semitones";
  }
  if (song.song->folded != 0) {
    line += ", " + std::to_string(song.song->folded) + " folded into the keyboard";
  }
  if (!ImportedSongs::add(world, std::move(*song.song))) {
    return {false, name + ": not added: it has no notes"};
  }
  return {true, line};
}

}  // namespace songs
