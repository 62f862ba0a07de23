/*
 * Takes a MIDI file through a row of checks and, if all pass, hands the song to ImportedSongs.
 * Each refusal before that returns its own line, starting with the file name, and leaves the kept
 * songs as they were.
 */
#include "songs/add_song.h"

#include <algorithm>

#include "shell/imported_songs.h"
#include "shell/song_record.h"
#include "songs/song_import.h"

namespace songs {

AddedSong add_song_from_file(const host::World& world, std::span<const std::uint8_t> bytes,
                             std::string_view file_name, std::optional<int> track) {
  const std::string name(file_name);
  // Checked first, so a full list is reported without reading the file.
  if (ImportedSongs::all(world).size() >= ImportedSongs::kMax) {
    return {false, name + ": not added: " + std::to_string(ImportedSongs::kMax) +
                       " songs are kept already; delete one first"};
  }
  SongImport song = import_song_file(bytes, track, file_name);
  if (!song.song) {
    return {false, name + ": not added: " + song.error};
  }
  // The same file again (the desktop's --import at every start, a second tap): one song, not two.
  const auto& kept = ImportedSongs::all(world);
  if (std::any_of(kept.begin(), kept.end(),
                  [&song](const ImportedSong& k) { return same_tune(k, *song.song); })) {
    return {false, name + ": \"" + song.song->title + "\" is in my songs already"};
  }
  // A longer melody would outgrow the record that encode_song makes, so it is refused before it
  // joins the list.
  if (song.song->notes.size() > kMaxSongNotes) {
    return {false, name + ": not added: its melody has " + std::to_string(song.song->notes.size()) +
                       " notes, more than the " + std::to_string(kMaxSongNotes) + " a song can keep"};
  }
  // The success line is put together before add(), because the move there gives the song away and
  // its title and counts can no longer be relied on.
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
