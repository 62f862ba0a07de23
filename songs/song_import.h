// Making a song from a parent's MIDI file: its tune, moved to fit the toy's keys.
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

#include "shell/imported_song.h"
#include "songs/midi_file.h"

namespace songs {

inline constexpr int kMaxSemitoneShift = 3;  // beyond whole octaves
inline constexpr std::size_t kMaxTitleBytes = 80;

using ::ImportedSong;
using ::SongNote;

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
