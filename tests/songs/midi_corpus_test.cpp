#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keyboard/key_range.h"
#include "songs/midi_file.h"
#include "songs/song_import.h"

// Real MIDI files that we did not write, from Debian packages' examples (scripts/fetch-midi-corpus says
// which and under what licence). The expected figures come from the score (the Bach) and from Debian's
// midicsv dump of each file (tracks, notes, tempo events, the last melody note's end), not from our reader.

namespace {

std::filesystem::path corpus() {
  if (const char* dir = std::getenv("STARKEYS_MIDI_CORPUS")) {
    return dir;
  }
  return std::filesystem::path(STARKEYS_SOURCE_DIR) / "build" / "midi-corpus";
}

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RealFile {
  const char* name;
  int format;
  int tracks;
  int tempo_events;
  int melody_track;    // the track with the most notes off the drum channel
  int melody_notes;    // note ons of that track
  double first_start;  // seconds to its first note
  double seconds;      // from its first note to the end of its last
  const char* title;
};
const RealFile kFiles[] = {
    {"bach-invention-01.mid", 1, 3, 2, 1, 240, 0.1875, 65.8125, "bach-invention-01"},
    {"jazz.mid", 1, 13, 1, 5, 619, 6.9578446625, 123.2441121, "jazz"},
    {"test_sample.mid", 1, 6, 1, 2, 297, 72.0, 55.7479166667, "Wikipedia MIDI (extended)"},
    {"be_sharp_bw_redfarn.mid", 1, 5, 18, 3, 1178, 0.0, 139.3565116641, "Be Sharp Boogie"},
    // Both hands in one track (mido counts 458 note ons): the melody is the highest note at each moment.
    {"bach-invention-01-format0.mid", 0, 1, 2, 0, 458, 0.1875, 65.8125, "bach-invention-01-format0"},
};

class MidiCorpus : public ::testing::TestWithParam<RealFile> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(corpus() / GetParam().name)) {
      GTEST_SKIP() << "no " << GetParam().name << " in " << corpus() << ": run scripts/fetch-midi-corpus";
    }
  }
};

TEST_P(MidiCorpus, ReadsAndBecomesASongOnTheKeyboard) {
  const RealFile& f = GetParam();
  const std::vector<std::uint8_t> bytes = bytes_of(corpus() / f.name);
  const songs::MidiRead read = songs::read_midi_file(bytes);
  ASSERT_TRUE(read.file) << read.error;
  EXPECT_EQ(read.file->format, f.format);
  EXPECT_EQ(static_cast<int>(read.file->tracks.size()), f.tracks);
  EXPECT_EQ(read.file->tempo_events, f.tempo_events);
  ASSERT_EQ(songs::melody_track(*read.file), f.melody_track);
  const auto& melody = read.file->tracks[static_cast<std::size_t>(f.melody_track)].notes;
  EXPECT_EQ(static_cast<int>(melody.size()), f.melody_notes);
  EXPECT_NEAR(melody.front().start, f.first_start, 1e-6);

  const songs::SongImport song = songs::import_song(*read.file, std::nullopt, f.name);
  ASSERT_TRUE(song.song) << song.error;
  EXPECT_EQ(song.song->title, f.title);
  EXPECT_NEAR(song.song->seconds(), f.seconds, 1e-6);
  const int semitones = ((song.song->shift % 12) + 12 + 6) % 12 - 6;
  EXPECT_LE(std::abs(semitones), songs::kMaxSemitoneShift);
  for (const songs::SongNote& n : song.song->notes) {
    ASSERT_TRUE(key_range::in_range(n.key)) << n.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, MidiCorpus, ::testing::ValuesIn(kFiles), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// The Invention's right hand from the score: a sixteenth's rest, then c' d' e' f' d' e' c' in sixteenths,
// g' c'' b' c'' in eighths, d'' g' a' b' c'' a' b' g' in sixteenths; quarter = 80 in this engraving. In the
// format 0 file the left hand shares the track, always below the right in these bars.
class MidiCorpusScore : public ::testing::TestWithParam<const char*> {};

TEST_P(MidiCorpusScore, BachInventionOneMelodyIsTheRightHandFromTheScore) {
  const std::filesystem::path path = corpus() / GetParam();
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << "run scripts/fetch-midi-corpus";
  }
  const std::vector<int> score{60, 62, 64, 65, 62, 64, 60, 67, 72, 71, 72, 74, 67, 69, 71, 72, 69, 71, 67};
  const std::vector<double> lengths{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};  // sixteenths
  const songs::SongImport song = songs::import_song_file(bytes_of(path), std::nullopt, GetParam());
  ASSERT_TRUE(song.song) << song.error;
  ASSERT_GE(song.song->notes.size(), score.size());
  const double sixteenth = 60.0 / 80 / 4;
  double at = 0;
  for (std::size_t i = 0; i < score.size(); ++i) {
    const songs::SongNote& n = song.song->notes[i];
    EXPECT_EQ(n.key, key_range::fold_into_keys(score[i] + song.song->shift)) << "note " << i + 1;
    EXPECT_NEAR(n.start, at, 1e-9) << "note " << i + 1;
    at += lengths[i] * sixteenth;
  }
  // The right hand spans more than the keyboard: some notes fold wherever it is put.
  EXPECT_GT(song.song->folded, 0);
}

INSTANTIATE_TEST_SUITE_P(Debian, MidiCorpusScore,
                         ::testing::Values("bach-invention-01.mid", "bach-invention-01-format0.mid"),
                         [](const auto& info) {
                           return std::string(info.param).find("format0") != std::string::npos
                                      ? std::string("Format0")
                                      : std::string("Format1");
                         });

}  // namespace
