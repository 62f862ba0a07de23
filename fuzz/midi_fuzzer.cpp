// MIDI files: any bytes read or fail with one line; whatever reads has notes of real keys and channels at
// finite, non-negative times, and its import is either a song whose every note lies on the keyboard or one
// line saying why not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "keyboard/key_range.h"
#include "songs/midi_file.h"
#include "songs/song_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const songs::MidiRead read = songs::read_midi_file(std::span<const std::uint8_t>(data, size));
  if (!read.file) {
    if (read.error.empty() || read.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const songs::MidiTrack& t : read.file->tracks) {
    for (const songs::MidiNote& n : t.notes) {
      if (n.key < 0 || n.key > 127 || n.channel < 0 || n.channel > 15 || n.velocity < 1 || n.velocity > 127) {
        std::abort();
      }
      if (!std::isfinite(n.start) || !std::isfinite(n.length) || n.start < 0 || n.length < 0) std::abort();
    }
  }
  for (const std::optional<int> track : {std::optional<int>{}, std::optional<int>{1}}) {
    const songs::SongImport song = songs::import_song(*read.file, track, "fuzz.mid");
    if (!song.song) {
      if (song.error.empty()) std::abort();
      continue;
    }
    if (song.song->notes.empty() || song.song->title.empty()) std::abort();
    for (const songs::SongNote& n : song.song->notes) {
      if (!key_range::in_range(n.key) || !(n.length >= 0) || !(n.start >= 0)) std::abort();
    }
  }
  return 0;
}
