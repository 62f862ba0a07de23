#include "songs/song_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/songs/smf_bytes.h"

namespace {

using namespace starkeys_test;

std::vector<int> keys_of(const songs::ImportedSong& song) {
  std::vector<int> out;
  for (const songs::SongNote& n : song.notes) {
    out.push_back(n.key);
  }
  return out;
}

// A file of tracks written one after another, 96 ticks a quarter at 120 a minute.
Bytes file_of(const std::vector<Bytes>& tracks, std::string_view title = "") {
  Bytes file = header(1, static_cast<int>(tracks.size()) + 1, 96);
  Bytes conductor;
  if (!title.empty()) {
    append(conductor, {0x00, 0xFF, 0x03, static_cast<int>(title.size())});
    conductor.insert(conductor.end(), title.begin(), title.end());
  }
  append_end(conductor);
  append_chunk(file, "MTrk", conductor);
  for (const Bytes& t : tracks) {
    append_chunk(file, "MTrk", t);
  }
  return file;
}

// Where the keys go: the melody moved by whole octaves when that fits, by a few semitones more when that
// folds fewer notes, never by more; what is still outside folds.
TEST(SongImport, MelodyIsMovedToFitTheKeyboardWithFewestFolds) {
  struct Case {
    const char* name;
    std::vector<int> melody;
    int shift;
    int folded;
    std::vector<int> keys;
  };
  const std::vector<Case> table{
      {"inside already", {48, 50, 52}, 0, 0, {48, 50, 52}},
      {"two octaves down", {72, 74, 76, 79}, -24, 0, {48, 50, 52, 55}},
      {"an octave up", {31, 36, 43}, 12, 0, {43, 48, 55}},
      // G#2..F#4 spans 22 semitones: down one semitone fits it whole.
      {"a semitone down", {44, 50, 66}, -1, 0, {43, 49, 65}},
      // B2..A4 would fit four semitones down, but three is the most: one note folds whatever the shift,
      // so the melody stays in its key and A4 folds to A3.
      {"no more than three", {47, 60, 69}, 0, 1, {47, 60, 57}},
  };
  for (const Case& c : table) {
    Bytes t;
    for (const int k : c.melody) {
      append(t, {0x00, 0x90, k, 90, 0x60, 0x80, k, 0});
    }
    append_end(t);
    const songs::SongImport got = songs::import_song_file(file_of({t}), std::nullopt, "tune.mid");
    ASSERT_TRUE(got.song) << c.name << ": " << got.error;
    EXPECT_EQ(got.song->shift, c.shift) << c.name;
    EXPECT_EQ(got.song->folded, c.folded) << c.name;
    EXPECT_EQ(keys_of(*got.song), c.keys) << c.name;
  }
}

// The highest note at each moment: the top of a chord; a lower note under a held higher one is left out;
// a higher note over a held lower one is taken and cuts it short.
TEST(SongImport, MelodyIsTheHighestNoteAtEachMoment) {
  Bytes t;
  append(t, {0x00, 0x90, 48, 90, 0x00, 0x90, 55, 90, 0x00, 0x90, 52, 90});  // C3 E3 G3 chord at 0
  append(t, {0x60, 0x80, 48, 0, 0x00, 0x80, 52, 0, 0x00, 0x80, 55, 0});     // all off at 96
  append(t, {0x00, 0x90, 60, 90});                                          // C4 held 96..288
  append(t, {0x30, 0x90, 50, 90, 0x30, 0x80, 50, 0});                       // D3 under it: left out
  append(t, {0x60, 0x80, 60, 0});                                           // C4 off at 288
  append(t, {0x00, 0x90, 45, 90});                                          // A2 held 288..480
  append(t, {0x30, 0x90, 57, 90, 0x30, 0x80, 57, 0});                       // A3 over it at 336
  append(t, {0x60, 0x80, 45, 0});
  append_end(t);
  const songs::SongImport got = songs::import_song_file(file_of({t}), std::nullopt, "chords.mid");
  ASSERT_TRUE(got.song) << got.error;
  EXPECT_EQ(keys_of(*got.song), (std::vector<int>{55, 60, 45, 57}));
  ASSERT_EQ(got.song->notes.size(), 4U);
  EXPECT_NEAR(got.song->notes[1].start, 0.5, 1e-9);    // tick 96 at 0.5 s a quarter
  EXPECT_NEAR(got.song->notes[2].length, 0.25, 1e-9);  // A2 cut at A3's start (48 ticks)
}

// The melody's track: the parent's pick, else the one with the most notes off the drum channel.
TEST(SongImport, MelodyTrackIsThePickedOneOrTheOneWithMostNotes) {
  const Bytes bass = melody_track({36, 38, 40}, 96);
  const Bytes tune = melody_track({60, 62, 64, 65, 67}, 48);
  const Bytes drums = melody_track({36, 38, 42, 42, 42, 42, 42, 42}, 24, 9);
  const Bytes file = file_of({bass, tune, drums}, "Three Tracks");
  const songs::SongImport chosen = songs::import_song_file(file, std::nullopt, "x.mid");
  ASSERT_TRUE(chosen.song) << chosen.error;
  EXPECT_EQ(chosen.song->track, 2);
  EXPECT_EQ(keys_of(*chosen.song), (std::vector<int>{48, 50, 52, 53, 55}));
  EXPECT_EQ(chosen.song->title, "Three Tracks");
  const songs::SongImport picked = songs::import_song_file(file, 1, "x.mid");
  ASSERT_TRUE(picked.song) << picked.error;
  EXPECT_EQ(keys_of(*picked.song), (std::vector<int>{48, 50, 52}));
  EXPECT_NEAR(picked.song->seconds(), 1.5, 1e-9);

  for (const int bad : {0, 3, 9, -1}) {  // the conductor and the drums have no melody; 9 and -1 are none
    const songs::SongImport none = songs::import_song_file(file, bad, "x.mid");
    EXPECT_FALSE(none.song) << bad;
    EXPECT_FALSE(none.error.empty()) << bad;
  }
  EXPECT_FALSE(songs::import_song_file(file_of({drums}), std::nullopt, "x.mid").song);
}

// The title: the file's own, else the file's name; never broken text.
TEST(SongImport, TitleIsTheFilesTitleOrItsName) {
  struct Case {
    std::string title;
    const char* file_name;
    const char* expected;
  };
  const std::vector<Case> table{
      {"My Song", "a.mid", "My Song"},
      {"  spaced  ", "a.mid", "spaced"},
      {"", "/home/parent/Music/Frere Jacques.mid", "Frere Jacques"},
      {"Track 0", "C:\\songs\\lullaby.MID", "lullaby"},
      {"\xE3\x81\x8B\xE3\x81\x88\xE3\x82\x8B", "x.mid", "\xE3\x81\x8B\xE3\x81\x88\xE3\x82\x8B"},  // かえる
      {"Caf\xE9", "x.mid", "Caf?"},  // Latin-1 is not UTF-8
      {"", ".mid", "MIDI"},
  };
  for (const Case& c : table) {
    const songs::SongImport got =
        songs::import_song_file(file_of({melody_track({60}, 96)}, c.title), std::nullopt, c.file_name);
    ASSERT_TRUE(got.song) << c.file_name;
    EXPECT_EQ(got.song->title, c.expected) << c.file_name;
  }
}

}  // namespace
