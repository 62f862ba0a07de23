/*
 * Holds a fixed list of tunes as text and turns one of them into timed notes for rendering.
 * songs() builds the list once, with titles and lesson numbers filled in by position from the
 * catalogue. arrange() lays out the melody, then, unless the melody alone is wanted, walks the
 * chord symbols and appends bass and chord notes to the same note list. Both passes count beats
 * from zero and share one seconds-per-beat value, so their totals can be compared to catch a
 * mistyped tune.
 */
#include "tools/bake/songs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "songs/song_catalogue.h"
#include "tools/bake/programs.h"

namespace bake {
namespace {

// Pairs entries purely by index and stops at the shorter list; a song past the end of the
// catalogue keeps its empty title and lesson 0. Titles are views, so the catalogue's text must
// outlive the returned list.
std::vector<Song> with_catalogue(std::vector<Song> list) {
  const auto catalogue = song_catalogue();
  for (std::size_t k = 0; k < list.size() && k < catalogue.size(); ++k) {
    list[k].title = catalogue[k].english_name;
    list[k].lesson = catalogue[k].lesson;
  }
  return list;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A tune inserted or moved here takes the title and lesson at its new position. Rhythm and chords
// must add up to the same beats: the second tune has 25 beats of rhythm, matched by a one-beat
// "-:1" for the pickup, seven three-beat chords, "F:2" and "C7:1".
const std::vector<Song>& songs() {
  // Title and lesson of each come from the song catalogue, by its order.
  static const std::vector<Song> list = with_catalogue({
      {{},
       0,
       "C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3 G3 G3 F3 F3 E3 E3 D3 G3 G3 F3 F3 E3 E3 D3 "
       "C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3",
       "1 1 1 1 1 1 2  1 1 1 1 1 1 2  1 1 1 1 1 1 2  1 1 1 1 1 1 2  1 1 1 1 1 1 2  1 1 1 1 1 1 2",
       100,
       2,
       "C C F C F C G C C F C G C F C G C C F C F C G C"},
      {{},
       0,
       "C3 C3 D3 C3 F3 E3 C3 C3 D3 C3 G3 F3 C3 C3 C4 A3 F3 E3 D3 A3S A3S A3 F3 G3 F3",
       ".75 .25  1 1 1  2 .75 .25  1 1 1  2 .75 .25  1 1 1  1 1 .75 .25  1 1 1  3",
       92,
       3,
       "-:1 F C7 C7 F F A# F:2 C7:1 F"},
      {{},
       0,
       "C3 D3 E3 F3 E3 D3 C3 E3 F3 G3 A3 G3 F3 E3 C3 C3 C3 C3 C3 C3 D3 D3 E3 E3 F3 F3 E3 D3 C3",
       "1 1 1 1  1 1 2  1 1 1 1  1 1 2  1 r1 1 r1  1 r1 1 r1  .5 .5 .5 .5 .5 .5 .5 .5  1 1 2",
       100,
       2,
       "C C G C C F G C C C F C C F G C"},
      {{},
       0,
       "E3 E3 E3 E3 E3 E3 E3 G3 C3 D3 E3 F3 F3 F3 F3 F3 E3 E3 E3 E3 D3 D3 C3 D3 G3 "
       "E3 E3 E3 E3 E3 E3 E3 G3 C3 D3 E3 F3 F3 F3 F3 F3 E3 E3 E3 G3 G3 F3 D3 C3",
       "1 1 2  1 1 2  1 1 1.5 .5  4  1 1 1.5 .5  1 1 1 .5 .5  1 1 1 1  4 "
       "1 1 2  1 1 2  1 1 1.5 .5  4  1 1 1.5 .5  1 1 1 1  1 1 1 1  4",
       120,
       4,
       "C C C C F C D7 G C C C C F C G7 C"},
      {{},
       0,
       "G3 A3 G3 F3 E3 F3 G3 D3 E3 F3 E3 F3 G3 G3 A3 G3 F3 E3 F3 G3 D3 G3 E3 C3",
       "1.5 .5 1 1  1 1 2  1 1 2  1 1 2  1.5 .5 1 1  1 1 2  2 2  1 3",
       108,
       4,
       "C C G7 C C C G7 C"},
      {{},
       0,
       "E3 A2 C3 D3 E3 D3 C3 B2 A2 A2 C3 E3 D3 C3 B2 B2 B2 C3 D3 E3 C3 A2 A2 D3 D3 F3 A3 G3 F3 E3 "
       "E3 C3 E3 D3 C3 B2 B2 B2 C3 D3 E3 C3 A2 A2 E3 A2 C3 D3 E3 D3 C3 B2 A2 A2 C3 E3 D3 C3 B2 B2 "
       "C3 D3 E3 C3 A2 A2 D3 D3 F3 A3 G3 F3 E3 E3 C3 E3 D3 C3 B2 B2 C3 D3 E3 C3 A2 A2",
       "1 .5 .5 1 .5 .5  1 1 1 1  1 .5 .5 1 1  1 .5 .5 1 1  1 1 2  1 .5 .5 1 .5 .5  1 .5 .5 1 .5 .5 "
       " 1 .5 .5 .5 .5 1  1 1 2 "
       "1 .5 .5 1 .5 .5  1 1 1 1  1 .5 .5 1 1  1.5 .5 1 1  1 1 2  1 .5 .5 1 .5 .5  1 .5 .5 1 .5 .5 "
       " 1 .5 .5 1 1  1 1 2",
       132,
       2,
       "Am E7 E7 Am Am E7 E7 E7 Am Am Dm Dm C C E7 E7 Am Am "
       "Am E7 E7 Am Am E7 E7 E7 Am Am Dm Dm C C E7 E7 Am Am"},
      {{},
       0,
       "G3 E3 A3 G3 G3 A3 A3 B3 B3 C4 G3 E3 E3 F3 E3 D3 C3 G3 E3 E3 D3 E3 E3 G3 G3 A3 A3 A3 C4 E3 "
       "E3 G3 G3 G3 E3 E3 F3 E3 D3 C3 G3 E3 E3 D3 G3 E3 A3 G3 G3 A3 A3 B3 B3 C4",
       "1 1 1 1  1 1 1 1  2 2  1 1 1 1  1 1 2  1 1 1 1  1 1 1 1  1 1 1 1  1 1 1 1  1 1 1 1  1 1 2 "
       " 1 1 1 1  1 1 1 1  1 1 1 1  2 2",
       120,
       2,
       "C F C G G C C C G C C G C C F F C C C C G C C G C F C G G C"},
      {{},
       0,
       "G3 E3 E3 F3 D3 D3 C3 D3 E3 F3 G3 G3 G3 G3 E3 E3 E3 F3 D3 D3 D3 C3 E3 G3 G3 E3 E3 E3 D3 D3 "
       "D3 D3 D3 E3 E3 E3 E3 E3 E3 E3 F3 F3 G3 E3 E3 E3 F3 D3 D3 D3 C3 E3 G3 G3 E3 E3 E3",
       ".5 .5 1  .5 .5 1  .5 .5 .5 .5  .5 .5 1  .5 .5 .5 .5  .5 .5 .5 .5  .5 .5 .5 .5  .5 .5 1 "
       ".5 .5 .5 .5  .5 .5 1  .5 .5 .5 .5  .5 .5 1  .5 .5 .5 .5  .5 .5 .5 .5  .5 .5 .5 .5  .5 .5 1",
       96,
       2,
       "C G7 C C C G7 C C G G C F C G7 C C"},
  });
  return list;
}

namespace {

// Programs are set per channel, so each part needs its own; none of these may equal kDrumChannel.
constexpr int kMelodyChannel = 0;
constexpr int kChordChannel = 1;
constexpr int kBassChannel = 2;

// Lowest key of a pitch class at or above `floor`.
int at_or_above(int pitch_class, int floor) {
  // The remainder can be negative in C++, hence the extra +12 and second % 12. For pitch class 0
  // and floor 31, -31 % 12 is -7, which becomes 5 and gives key 36.
  int key = floor + ((pitch_class - floor) % 12 + 12) % 12;
  return key;
}

// Splits a token such as "C7:1" into symbol "C7" and 1 beat; without a colon the whole token is
// the symbol and `fallback` is the length. `symbol` is a view into the token's text.
double chord_length(std::string_view token, double fallback, std::string_view& symbol) {
  const std::size_t colon = token.find(':');
  symbol = token.substr(0, colon);
  if (colon == std::string_view::npos) return fallback;
  double beats = 0.0;
  const std::string_view number = token.substr(colon + 1);
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), beats);
  // The number must use up the rest of the token, so "F:", "F:2x" and "F:0" all throw.
  if (ec != std::errc() || ptr != number.data() + number.size() || beats <= 0.0) {
    throw std::invalid_argument("bad chord length '" + std::string(token) + "'");
  }
  return beats;
}

// Bass on the first beat of each chord (the fifth on beat 3 of a four-beat chord), chord stabs on the
// other beats; a chord one beat long gets both at once, and the last chord rings as a held block.
double add_accompaniment(const Song& song, double spb, std::vector<NoteEvent>& out) {
  const std::vector<std::string_view> tokens = words(song.chords);
  double beat = 0.0;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    std::string_view symbol;
    const double length = chord_length(tokens[t], song.chord_beats, symbol);
    // A silence adds no notes but still moves the beat on, keeping later chords aligned with the
    // melody.
    if (symbol == "-") {
      beat += length;
      continue;
    }
    const std::vector<int> pcs = chord_pitch_classes(symbol);
    const int root = at_or_above(pcs[0], 31);         // G1..F#2
    // Relies on chord_pitch_classes listing root, third, fifth in that order.
    const int fifth = at_or_above(pcs[2], root + 1);  // above the root
    std::vector<int> voicing;
    // Each tone is placed on its own within one octave, so chords come out inverted and close
    // together: C major becomes 55, 60, 64.
    for (int pc : pcs) voicing.push_back(at_or_above(pc, 55));  // G3..F#4, above most of the melody
    // Tests the last token, not the last sounding chord: if the list ended in "-", no chord would
    // be held.
    const bool last = t + 1 == tokens.size();
    auto stab = [&](double at, double beats, int velocity) {
      for (int key : voicing) out.push_back({at * spb, beats * spb, kChordChannel, key, velocity});
    };
    if (last) {
      out.push_back({beat * spb, length * spb, kBassChannel, root, 100});
      stab(beat, length, 78);
    } else {
      // Rounds to a whole number of steps, at least one, then stretches them to fill the chord
      // exactly: 1.5 beats become two steps of 0.75.
      const int whole = std::max(1, static_cast<int>(length + 0.5));
      for (int b = 0; b < whole; ++b) {
        const double at = beat + b * (length / whole);
        const double each = length / whole;
        if (b == 0 || whole == 1) out.push_back({at * spb, each * 0.9 * spb, kBassChannel, root, 100});
        // On beat 3 of four the fifth replaces the stab, giving bass, stab, fifth, stab. A
        // three-beat chord gets bass, stab, stab.
        if (b == 2 && whole == 4) {
          out.push_back({at * spb, each * 0.9 * spb, kBassChannel, fifth, 92});
        } else if (b > 0 || whole == 1) {
          stab(at, each * 0.6, 70);
        }
      }
    }
    beat += length;
  }
  // Total beats including silences, which arrange() checks against the melody.
  return beat;
}

}  // namespace

Performance arrange(const Song& song, Arrangement arrangement) {
  const double spb = 60.0 / song.bpm;
  Performance p;
  // Laid out even when the melody is not wanted, because its beat count is needed for the check
  // below.
  const Line melody = lay_out(song.melody, song.rhythm, spb, kMelodyChannel, 108, 0.92);
  if (arrangement != Arrangement::Accompaniment) {
    p.programs.push_back({kMelodyChannel, 0, kMelodyProgram});
    // This assignment replaces the list, so it has to come before the accompaniment is appended.
    // The result is grouped by part, not sorted by start time.
    p.notes = melody.notes;
  }
  if (arrangement != Arrangement::Melody) {
    p.programs.push_back({kChordChannel, 0, kChordProgram});
    p.programs.push_back({kBassChannel, 0, kBassProgram});
    const double beats = add_accompaniment(song, spb, p.notes);
    // The tolerance absorbs rounding from summing fractional beats; a real mismatch throws. The
    // melody alone skips this check.
    if (std::abs(beats - melody.beats) > 1e-9) {
      throw std::invalid_argument(std::string(song.title) + ": chords last " + std::to_string(beats) +
                                  " beats, the melody " + std::to_string(melody.beats));
    }
  }
  return p;
}

}  // namespace bake
