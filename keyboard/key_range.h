// The keyboard's range, G2 to F4, and how a note from outside it is folded in.
#pragma once

// The keyboard's range in MIDI note numbers (middle C = 60 = C4): G2 to F4, and how a note from outside
// it is brought in.

namespace key_range {

inline constexpr int kLowestNote = 43;   // G2, the first key
inline constexpr int kHighestNote = 65;  // F4, the last

constexpr bool in_range(int midi_note) { return midi_note >= kLowestNote && midi_note <= kHighestNote; }

// The note itself inside G2..F4, else moved by whole octaves into it.
constexpr int fold_into_keys(int midi_note) {
  while (midi_note < kLowestNote) {
    midi_note += 12;
  }
  while (midi_note > kHighestNote) {
    midi_note -= 12;
  }
  return midi_note;
}

}  // namespace key_range
