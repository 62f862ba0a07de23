/*
 * Plays a fourteen-note phrase through a headless host and compares the recorded sound events with
 * expected notes and times. Pressing a button runs AOTO_BGM::Aoto_kira, which sounds the first
 * note at once and the rest as time is stepped; they come from the object "NotePlayer", whose
 * clips are named after their notes so that events can be told apart. Overlapping runs, a scene
 * change and a player that is missing or goes away midway are covered too. ThisM, which plays the
 * audio source on its own object, is tested last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/headless.h"
#include "keyboard/sound_manager.h"
#include "songs/auto_play.h"
#include "tests/songs/song_scene.h"

namespace {

using host::Object;
using Note = SoundManager::Note;

// The note player "NotePlayer" with a short tone for each note the tests use, named after the note.
void add_note_player(host::World& w) {
  // The object's name is what notes_heard filters on and what one test looks up to destroy it.
  Object o = w.create("NotePlayer");
  o.add<host::AudioSource>();
  auto& notes = o.add<SoundManager>();
  const std::vector<std::pair<host::ClipRef SoundManager::*, const char*>> fields{
      {&SoundManager::G2, "G2"}, {&SoundManager::C3, "C3"}, {&SoundManager::D3, "D3"},
      {&SoundManager::E3, "E3"}, {&SoundManager::F3, "F3"}, {&SoundManager::G3, "G3"},
      {&SoundManager::A3, "A3"}};
  // Raised before use, so G2 sounds at 220 Hz, C3 at 240 and A3, the last, at 340; the tests
  // compare clip names, not pitches.
  double hz = 200;
  for (const auto& [field, name] : fields) {
    notes.*field = host::make_tone(name, 0.2, hz += 20);
  }
}

// A play button wired press -> Aoto_kira, its six fields set to the notes of their names.
Object add_phrase_button(host::World& w, Object canvas, const std::string& name, float x,
                         bool set_fields = true) {
  Object b = songs_test::add_button(w, canvas, name, "Untagged", x);
  auto& phrase = b.add<AOTO_BGM>();
  if (set_fields) {
    phrase.C3 = Note::C3;
    phrase.G3 = Note::G3;
    phrase.A3 = Note::A3;
    phrase.F3 = Note::F3;
    phrase.E3 = Note::E3;
    phrase.D3 = Note::D3;
  }
  w.on_press(b, &phrase, &AOTO_BGM::Aoto_kira);
  return b;
}

struct Heard {
  double at;  // seconds after the reference time
  std::string note;
};

// Subtracts since but does not filter by it, so a note played earlier would appear with a negative
// time.
std::vector<Heard> notes_heard(const host::HeadlessHost& h, double since) {
  std::vector<Heard> out;
  for (const host::SoundEvent& e : h.sounds()) {
    if (e.kind == host::SoundEvent::Kind::Play && e.source == "NotePlayer") {
      out.push_back({e.time - since, e.clip});
    }
  }
  return out;
}

const std::vector<std::string> kPhrase{"C3", "C3", "G3", "G3", "A3", "A3", "G3",
                                       "F3", "F3", "E3", "E3", "D3", "D3", "C3"};
// Half a second per note, except that the seventh, G3 at 3.0, lasts a full second, so F3 follows
// at 4.0 and the last C3 falls at 7.0.
const std::vector<double> kTimes{0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0};

class Phrase : public ::testing::Test {
 protected:
  void build(bool with_note_player = true, bool set_fields = true) {
    h->register_scene("Other", [](host::World& w) { add_note_player(w); });
    h->build([&](host::World& w) {
      Object canvas = songs_test::add_canvas(w);
      if (with_note_player) {
        add_note_player(w);
      }
      first = add_phrase_button(w, canvas, "PlayA", -200, set_fields);
      second = add_phrase_button(w, canvas, "PlayB", 200, set_fields);
    });
    h.step(3);  // start steps, and a little time before the first press
  }

  host::HeadlessHost h;
  Object first;
  Object second;
};

TEST_F(Phrase, OnePressPlaysFourteenNotesOnTime) {
  build();
  const double pressed = h->time();
  h.press(first);
  h.release();
  ASSERT_EQ(notes_heard(h, pressed).size(), 1U) << "the first note sounds at the press";
  // Three seconds more than the phrase needs, so that an extra note would be counted.
  h.step_seconds(10);
  const std::vector<Heard> heard = notes_heard(h, pressed);
  ASSERT_EQ(heard.size(), 14U);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i].note, kPhrase[i]);
    EXPECT_NEAR(heard[i].at, kTimes[i], 1e-6);
  }
}

TEST_F(Phrase, TwoPressesOneSecondApartGiveTwoInterleavedRuns) {
  build();
  const double t0 = h->time();
  h.press(first);
  h.release();
  h.step_seconds(1.0);
  h.press(first);
  h.release();
  h.step_seconds(10);

  const std::vector<Heard> heard = notes_heard(h, t0);
  ASSERT_EQ(heard.size(), 28U);
  // Every note of both runs is heard exactly once, at its time (no two share note and time).
  for (const double start : {0.0, 1.0}) {
    for (std::size_t i = 0; i < kPhrase.size(); ++i) {
      // The runs overlap from 1.0 to 7.0, but a pair of note and time belongs to one run: C3 is
      // due at 0, 0.5 and 7 in the first and at 1, 1.5 and 8 in the second.
      int matches = 0;
      for (const Heard& got : heard) {
        matches += got.note == kPhrase[i] && std::abs(got.at - (start + kTimes[i])) < 1e-6 ? 1 : 0;
      }
      EXPECT_EQ(matches, 1) << kPhrase[i] << " at " << start + kTimes[i];
    }
  }
  // Interleaved: the second run starts between the first run's third and fourth notes.
  EXPECT_EQ(heard[2].note, "G3");
  EXPECT_EQ(heard[3].note, "C3");
  EXPECT_NEAR(heard[3].at, 1.0, 1e-6);
  EXPECT_NEAR(heard[4].at, 1.5, 1e-6);
}

TEST_F(Phrase, SceneChangeStopsTheRun) {
  build();
  const double t0 = h->time();
  h.press(first);
  h.release();
  // Notes at 0, 0.5, 1.0, 1.5 and 2.0 are out by 2.1 seconds, which makes five.
  h.step_seconds(2.1);
  ASSERT_EQ(notes_heard(h, t0).size(), 5U);
  h->load_scene("Other");  // the new scene has a note player of its own
  h.step_seconds(8);
  EXPECT_EQ(notes_heard(h, t0).size(), 5U);
}

TEST_F(Phrase, FieldsAtTheirZeroValuePlayTheLowestNote) {
  // Leaves the phrase's fields as constructed; the expected clip is G2, so the player must take a
  // zero Note for G2.
  build(true, /*set_fields=*/false);
  const double t0 = h->time();
  first.get<AOTO_BGM>()->Aoto_kira();
  h.step_seconds(10);
  const std::vector<Heard> heard = notes_heard(h, t0);
  ASSERT_EQ(heard.size(), 14U);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].note, "G2");
    EXPECT_NEAR(heard[i].at, kTimes[i], 1e-6);
  }
}

TEST_F(Phrase, WithoutNotePlayerNothingPlays) {
  build(/*with_note_player=*/false);
  h.press(first);
  h.release();
  h.step_seconds(9);
  EXPECT_TRUE(h.sounds().empty());
}

TEST_F(Phrase, NotePlayerGoneMidRunEndsIt) {
  build();
  const double t0 = h->time();
  h.press(first);
  h.release();
  // Three notes are out by now, at 0, 0.5 and 1.0; the fourth, due at 1.5, finds its player gone.
  h.step_seconds(1.1);
  h->destroy(h->find_by_name("NotePlayer"));
  h.step();
  add_note_player(h.world());  // a new one is not looked up again by the running phrase
  h.step_seconds(8);
  EXPECT_EQ(notes_heard(h, t0).size(), 3U);
  EXPECT_TRUE(first.get<AOTO_BGM>() != nullptr) << "the button itself is still there";
}

TEST(ThisMTest, PlaysItsOwnPresetFromTheStart) {
  host::HeadlessHost h;
  Object o;
  h->build([&](host::World& w) {
    Object canvas = songs_test::add_canvas(w);
    o = songs_test::add_button(w, canvas, "Jingle", "Untagged", 0);
    // Two seconds long, so that it is meant to be still sounding when the second press comes ten
    // frames later.
    o.add<host::AudioSource>().clip = host::make_tone("jingle", 2.0, 500);
    auto& m = o.add<ThisM>();
    w.on_press(o, &m, &ThisM::TM);
    // Has a ThisM but no audio source, so calling TM on it must start no clip and leave the count
    // at two.
    w.create("Silent").add<ThisM>();
  });
  h.step();
  h.press(o);
  h.release();
  h.step(10);
  h.press(o);
  h.release();
  EXPECT_EQ(h.clips_started("Jingle"), (std::vector<std::string>{"jingle", "jingle"}));
  EXPECT_EQ(o.get<ThisM>()->audioSourceDR.get(), o.get<host::AudioSource>());
  EXPECT_EQ(h->audio().mixer().active_voices(), 1) << "a restart, not a second voice";

  h->find_by_name("Silent").get<ThisM>()->TM();  // no audio source: nothing
  EXPECT_EQ(h.clips_started().size(), 2U);
}

}  // namespace
