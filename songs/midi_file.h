// The MIDI file reader: the notes of a parent's MIDI file.
#pragma once

// The MIDI file reader: a parent's Standard MIDI File (format 0 or 1) as the notes of each track, in
// seconds. Running status and tempo changes are followed; every meta event, system-exclusive message and
// unknown chunk is skipped by its length. A file that cannot be read is one line saying why.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace songs {

struct MidiNote {
  double start = 0;   // seconds from the file's start
  double length = 0;  // seconds
  int key = 60;       // MIDI note number
  int velocity = 64;
  int channel = 0;  // 0..15
};

struct MidiTrack {
  std::string name;             // its track-name meta event, if any
  std::vector<MidiNote> notes;  // by start
};

struct MidiFile {
  int format = 0;
  std::string title;  // the first track's name (a format 1 file's conductor track carries the title)
  std::vector<MidiTrack> tracks;
  int tempo_events = 0;  // set-tempo events, in every track
};

struct MidiRead {
  std::optional<MidiFile> file;
  std::string error;  // one line for the parent when there is no file
};

// Beyond these a file is refused: a song for children has hundreds of notes, not a million.
inline constexpr std::size_t kMaxMidiFileBytes = std::size_t{4} << 20U;
inline constexpr std::size_t kMaxMidiEvents = 200'000;

MidiRead read_midi_file(std::span<const std::uint8_t> bytes);

}  // namespace songs
