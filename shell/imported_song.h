// A parent's song from a MIDI file, as notes on the toy's keys.
#pragma once

// A parent's song made from a MIDI file: its melody as keys of the toy's keyboard, timed in seconds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SongNote {
  double start = 0;   // seconds from the song's first note
  double length = 0;  // seconds, up to the next note at most
  int key = 60;       // MIDI note, inside G2..F4
};

struct ImportedSong {
  std::string title;  // the file's title, else its name without the extension
  int track = 0;      // the melody's track in the file
  int shift = 0;      // semitones every note was moved (whole octaves and at most a few)
  int folded = 0;     // notes still outside the keyboard after the shift, folded by octaves
  std::vector<SongNote> notes;
  std::uint64_t id = 0;    // never 0 once kept; unique across tabs and visits
  std::int64_t added = 0;  // milliseconds since 1970: the songs' order in "my songs"

  double seconds() const { return notes.empty() ? 0 : notes.back().start + notes.back().length; }
};

// The same tune: the same title and every note alike (the same file imported twice, maybe in two tabs).
inline bool same_tune(const ImportedSong& a, const ImportedSong& b) {
  if (a.title != b.title || a.notes.size() != b.notes.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.notes.size(); ++i) {
    const SongNote& x = a.notes[i];
    const SongNote& y = b.notes[i];
    if (x.start != y.start || x.length != y.length || x.key != y.key) {
      return false;
    }
  }
  return true;
}
