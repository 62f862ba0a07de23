#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bake {

// One note to render; times in seconds from the start of the clip.
struct NoteEvent {
  double start = 0.0;
  double length = 0.0;
  int channel = 0;
  int key = 60;  // MIDI key
  int velocity = 100;
};

// A General MIDI program on one synth channel. Channel 9 with bank 128 is the drum kit.
struct ProgramSetup {
  int channel = 0;
  int bank = 0;
  int program = 0;
};

inline constexpr int kDrumChannel = 9;
inline constexpr int kDrumBank = 128;

// Everything the renderer needs for one clip.
struct Performance {
  std::vector<ProgramSetup> programs;
  std::vector<NoteEvent> notes;

  double end() const;  // the last note-off
};

// MIDI key of a keyboard note name: "G2" = 43 … "F4" = 65, "C3S" = 49 (trailing S = sharp).
// Also accepts other octaves ("C5"). Throws std::invalid_argument on anything else.
int key_of(std::string_view name);

// Splits on spaces (any run of them).
std::vector<std::string_view> words(std::string_view text);

// Lays a melody out in time. `notes` are note names, `rhythm` beat lengths, one per note, plus rests written
// "rN" (N beats, consuming no note). Each note sounds for `gate` of its length. Throws std::invalid_argument
// when the two lists do not pair up.
struct Line {
  std::vector<NoteEvent> notes;
  double beats = 0.0;  // total length including rests
};
Line lay_out(std::string_view notes, std::string_view rhythm, double seconds_per_beat, int channel,
             int velocity, double gate, int transpose = 0);

// Pitch classes of a chord symbol: root A..G, optional '#' or 'b', then "" (major), "m" (minor) or "7"
// (dominant seventh). Throws std::invalid_argument on anything else.
std::vector<int> chord_pitch_classes(std::string_view symbol);

}  // namespace bake
