#pragma once

#include <string_view>
#include <vector>

#include "tools/bake/score.h"

namespace bake {

// One of the eight catalogue songs, written out by us (all traditional tunes).
struct Song {
  std::string_view title;   // for the manifest notes: the catalogue's English name
  int lesson;               // number of the key lesson that teaches this song (from the catalogue)
  std::string_view melody;  // key names, note for note as the key lessons teach the song
  std::string_view rhythm;  // beats per melody note; "rN" is a rest
  double bpm;
  double chord_beats;       // default length of a chord symbol
  std::string_view chords;  // chord symbols; "X:2" lasts 2 beats, "-" is silence
};

// In catalogue order: track 1 of each group is songs()[0], and so on.
const std::vector<Song>& songs();

enum class Arrangement { Melody, Accompaniment, Full };

// The melody alone, the accompaniment alone (bass and chords), or both.
Performance arrange(const Song& song, Arrangement arrangement);

}  // namespace bake
