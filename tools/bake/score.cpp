/*
 * Parses the small text notation for tunes: note names, beat lengths and chord symbols. A melody
 * is split into words, each beat length is paired with the next note name, and the result is a
 * list of notes timed in seconds. Malformed text throws std::invalid_argument with the offending
 * text or the mismatch, so a typo in a score stops the work instead of shifting the tune.
 */
#include "tools/bake/score.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace bake {

double Performance::end() const {
  double end = 0.0;
  // Notes need not be in time order, and an early long note can outlast a later one, so all are
  // compared. Without notes the result is 0.
  for (const NoteEvent& n : notes) end = std::max(end, n.start + n.length);
  return end;
}

namespace {

// Semitones above C, or -1 for another character, which the callers turn into their own error.
int pitch_class(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// The whole text must be a number above zero: ".75" passes, while "1x", "0" and an empty string
// throw.
double parse_number(std::string_view text) {
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value <= 0.0) {
    throw std::invalid_argument("bad beat length '" + std::string(text) + "'");
  }
  return value;
}

}  // namespace

int key_of(std::string_view name) {
  const std::string bad = "bad note name '" + std::string(name) + "'";
  if (name.size() < 2 || name.size() > 3) throw std::invalid_argument(bad);
  const int pc = pitch_class(name[0]);
  const char octave = name[1];
  if (pc < 0 || octave < '0' || octave > '8') throw std::invalid_argument(bad);
  int sharp = 0;
  if (name.size() == 3) {
    if (name[2] != 'S') throw std::invalid_argument(bad);
    sharp = 1;
  }
  // "A3S" gives 12 * 4 + 9 + 1 = 58. The accepted names span 12 (C0) to 120 (B8S), inside the MIDI
  // range.
  return 12 * (octave - '0' + 1) + pc + sharp;  // C4 = 60
}

// The words are views into `text`, so its characters must outlive them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

Line lay_out(std::string_view notes, std::string_view rhythm, double seconds_per_beat, int channel,
             int velocity, double gate, int transpose) {
  const std::vector<std::string_view> names = words(notes);
  Line line;
  std::size_t next = 0;
  for (std::string_view token : words(rhythm)) {
    if (token.front() == 'r') {
      line.beats += parse_number(token.substr(1));
      continue;
    }
    const double beats = parse_number(token);
    if (next >= names.size()) throw std::invalid_argument("more beat lengths than notes");
    // The gate shortens the sound, not the step: at 0.6 s per beat and gate 0.92, a one-beat note
    // sounds for 0.552 s and the next starts after 0.6 s.
    line.notes.push_back(NoteEvent{line.beats * seconds_per_beat, beats * gate * seconds_per_beat, channel,
                                   key_of(names[next]) + transpose, velocity});
    ++next;
    line.beats += beats;
  }
  if (next != names.size()) {
    throw std::invalid_argument(std::to_string(names.size()) + " notes but " + std::to_string(next) +
                                " beat lengths");
  }
  return line;
}

// The order is root, third, fifth and then any seventh; the accompaniment picks root and fifth by
// index.
std::vector<int> chord_pitch_classes(std::string_view symbol) {
  const std::string bad = "bad chord '" + std::string(symbol) + "'";
  if (symbol.empty()) throw std::invalid_argument(bad);
  int root = pitch_class(symbol[0]);
  if (root < 0) throw std::invalid_argument(bad);
  std::string_view rest = symbol.substr(1);
  if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
    root += rest[0] == '#' ? 1 : -1;
    rest = rest.substr(1);
  }
  // Wraps roots that leave the octave: "Cb" goes from -1 to 11, "B#" from 12 to 0.
  root = (root + 12) % 12;
  std::vector<int> intervals;
  if (rest.empty()) {
    intervals = {0, 4, 7};
  } else if (rest == "m") {
    intervals = {0, 3, 7};
  } else if (rest == "7") {
    intervals = {0, 4, 7, 10};
  } else {
    throw std::invalid_argument(bad);
  }
  // "G7" has root 7 and becomes 7, 11, 2, 5.
  for (int& i : intervals) i = (root + i) % 12;
  return intervals;
}

}  // namespace bake
