#pragma once

// A parent's song from a MIDI file: the melody of one track (the one picked, or the one with the most
// notes), its highest note at each moment, moved by whole octaves and at most a few semitones so that
// as few notes as possible fall outside the keyboard (G2..F4); those few fold by octaves into it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "songs/midi_file.h"

namespace songs {

inline constexpr int kMaxSemitoneShift = 3;  // beyond whole octaves
inline constexpr std::size_t kMaxTitleBytes = 80;

struct SongNote {
  double start = 0;   // seconds from the song's first note
  double length = 0;  // seconds, up to the next note at most
  int key = 60;       // MIDI note, inside G2..F4
};

struct ImportedSong {
  std::string title;  // the file's title, else its name without the extension
  int track = 0;      // the melody's track in the file
  int shift = 0;      // semitones every note was moved (whole octaves and at most kMaxSemitoneShift)
  int folded = 0;     // notes still outside the keyboard after the shift, folded by octaves
  std::vector<SongNote> notes;

  double seconds() const { return notes.empty() ? 0 : notes.back().start + notes.back().length; }
};

struct SongImport {
  std::optional<ImportedSong> song;
  std::string error;  // one line for the parent when there is no song
};

// The track with the most notes off the drum channel (the first of equals), or -1 when none has any.
int melody_track(const MidiFile& file);
// `track`: the parent's pick; empty for the one with the most notes.
SongImport import_song(const MidiFile& file, std::optional<int> track, std::string_view file_name);
SongImport import_song_file(std::span<const std::uint8_t> bytes, std::optional<int> track,
                            std::string_view file_name);

}  // namespace songs
