// The baked song tracks must play the very notes that the key lessons teach.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "keyboard/sound_manager.h"
#include "lessons/lesson_songs.h"
#include "tools/bake/score.h"
#include "tools/bake/songs.h"

namespace {

constexpr int kLowestKey = 43;  // MIDI key of G2, the keyboard's first note

// Works on its own copy. The sort is stable, so notes that start together keep the order in which
// they were arranged.
std::vector<bake::NoteEvent> by_time(std::vector<bake::NoteEvent> notes) {
  std::stable_sort(notes.begin(), notes.end(),
                   [](const bake::NoteEvent& a, const bake::NoteEvent& b) { return a.start < b.start; });
  return notes;
}

// The set drops duplicates, so the size check is needed as well: 8 songs covering 8 different
// lessons means exactly one song for each.
TEST(SongScores, EveryLessonSongIsOneCatalogueSong) {
  std::set<int> lessons;
  for (const bake::Song& song : bake::songs()) lessons.insert(song.lesson);
  EXPECT_EQ(bake::songs().size(), 8U);
  EXPECT_EQ(lessons, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(SongScores, MelodyTrackPlaysTheLessonKeysInOrder) {
  for (const bake::Song& song : bake::songs()) {
    SCOPED_TRACE(std::string(song.title));
    const LessonSong* lesson = find_lesson_song(song.lesson);
    ASSERT_NE(lesson, nullptr);

    const std::vector<bake::NoteEvent> melody = by_time(bake::arrange(song, bake::Arrangement::Melody).notes);
    ASSERT_EQ(melody.size(), lesson->notes.size());
    for (std::size_t i = 0; i < melody.size(); ++i) {
      const auto note = SoundManager::NoteFromName(lesson->notes[i]);
      ASSERT_TRUE(note) << lesson->notes[i];
      // The keyboard's notes count semitones up from G2, so a step named C3 needs index 5 to give
      // 43 + 5 = 48.
      EXPECT_EQ(melody[i].key, kLowestKey + static_cast<int>(*note)) << "step " << i + 1;
      // A note may begin exactly when the one before it ends, but not earlier. The first note has
      // nothing before it to compare with.
      if (i > 0) {
        EXPECT_GE(melody[i].start, melody[i - 1].start + melody[i - 1].length)
            << "step " << i + 1 << " overlaps";
      }
    }
  }
}

TEST(SongScores, FullTrackIsMelodyPlusAccompanimentOfTheSameLength) {
  for (const bake::Song& song : bake::songs()) {
    SCOPED_TRACE(std::string(song.title));
    const bake::Performance melody = bake::arrange(song, bake::Arrangement::Melody);
    const bake::Performance backing = bake::arrange(song, bake::Arrangement::Accompaniment);
    const bake::Performance full = bake::arrange(song, bake::Arrangement::Full);

    // The counts must add up, so the full track neither drops nor doubles a note.
    EXPECT_EQ(full.notes.size(), melody.notes.size() + backing.notes.size());
    ASSERT_FALSE(backing.notes.empty());
    for (const bake::NoteEvent& n : backing.notes) EXPECT_NE(n.channel, melody.notes.front().channel);
    // A child-friendly length, and the backing ends with the tune.
    EXPECT_GE(melody.end(), 15.0);
    EXPECT_LE(melody.end(), 40.0);
    // The two ends may differ by up to one beat, 60 / bpm seconds; at 120 beats a minute that is
    // half a second.
    EXPECT_NEAR(backing.end(), melody.end(), 60.0 / song.bpm);
  }
}

// Octaves are 12 keys apart, C3 at 48 and C4 at 60, and a trailing S raises the note by one, G2 at
// 43 to G2S at 44. Lower-case letters, a hash sign, a missing octave or a second digit must throw.
TEST(SongScores, NoteNamesMapToKeys) {
  const struct {
    const char* name;
    int key;
  } cases[] = {{"G2", 43}, {"G2S", 44}, {"C3", 48}, {"A3S", 58}, {"C4", 60}, {"F4", 65}, {"C6", 84}};
  for (const auto& c : cases) EXPECT_EQ(bake::key_of(c.name), c.key) << c.name;
  for (const char* bad : {"", "H3", "C", "C3#", "c3", "C33"}) {
    EXPECT_THROW(bake::key_of(bad), std::invalid_argument) << bad;
  }
}

// Too few and too many rhythm values both throw. In the valid line, 1 + 2 + 0.5 makes 3.5 beats,
// and the second note starts after 3 beats of 0.5 s. Its length is 0.5 beat x 0.5 s x 0.5, the
// last argument, which gives 0.125 s.
TEST(SongScores, RhythmMustPairWithNotes) {
  EXPECT_THROW(bake::lay_out("C3 D3", "1", 0.5, 0, 100, 1.0), std::invalid_argument);
  EXPECT_THROW(bake::lay_out("C3", "1 1", 0.5, 0, 100, 1.0), std::invalid_argument);
  const bake::Line line = bake::lay_out("C3 D3", "1 r2 .5", 0.5, 0, 100, 0.5);
  ASSERT_EQ(line.notes.size(), 2U);
  EXPECT_DOUBLE_EQ(line.beats, 3.5);
  EXPECT_DOUBLE_EQ(line.notes[1].start, 1.5);  // after the note and the two-beat rest
  EXPECT_DOUBLE_EQ(line.notes[1].length, 0.125);
}

}  // namespace
