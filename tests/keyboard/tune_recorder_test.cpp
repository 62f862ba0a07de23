#include "keyboard/tune_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "design/install.h"
#include "design/toolkit.h"
#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/key_table.h"
#include "shell/kept_data.h"
#include "shell/scene_move.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::picture_name;

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

// A sound heard: its clip and the audio clock of its first sample.
struct Heard {
  std::string clip;
  std::uint64_t clock;
};

// The toy's real screens on the headless host, with synthetic tones.
struct Toy {
  host::HeadlessHost h;

  explicit Toy(const std::string& scene) {
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step();
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  void tap(std::string_view name) { h.tap(named(name)); }
  std::string record_picture() { return picture_name(named("TakeRecord")); }
  std::string play_picture() { return picture_name(named("TakePlay")); }
  const TuneShelf& shelf() { return KeptData::of(h.world()).shelf(); }
  // The newest take on the shelf (an empty one when there is none).
  const Take& take() {
    static const Take none;
    return shelf().takes().empty() ? none : shelf().takes().front().take;
  }

  // Presses a key on its own column (black keys high, white keys low), as a finger would.
  void press(std::string_view note, int pointer = 0) {
    const KeyInfo* k = find_key_by_note(note);
    ASSERT_NE(k, nullptr) << note;
    const float y = design::is_black(*k) ? -1.0F : -4.5F;
    EXPECT_EQ(h.press_at({design::key_column(*k), y}, pointer).tag(), k->tag);
  }
  void release(int pointer = 0) { h.release(pointer); }
  void go_to(const std::string& scene) {
    h->load_scene(scene);
    h.step(2);  // the load at the end of the first frame, starts in the second
  }

  // The note player's sounds since `from` (an index into the sound events).
  std::vector<Heard> heard(std::size_t from = 0) {
    std::vector<Heard> out;
    const auto& events = h.sounds();
    for (std::size_t i = from; i < events.size(); ++i) {
      if (events[i].kind == host::SoundEvent::Kind::Play && events[i].source == "SoundManager") {
        out.push_back({events[i].clip, events[i].clock});
      }
    }
    return out;
  }
};

std::vector<std::string> clips_of(const std::vector<Heard>& heard) {
  std::vector<std::string> out;
  out.reserve(heard.size());
  for (const Heard& x : heard) {
    out.push_back(x.clip);
  }
  return out;
}

std::vector<std::int64_t> gaps_of(const std::vector<Heard>& heard) {
  std::vector<std::int64_t> out;
  for (std::size_t i = 1; i < heard.size(); ++i) {
    out.push_back(static_cast<std::int64_t>(heard[i].clock) - static_cast<std::int64_t>(heard[i - 1].clock));
  }
  return out;
}

// A chord (C3 E3 G3 pressed in one frame) and a run (D3 F3 A3 C4) at uneven gaps, recorded on `toy`.
void record_phrase(Toy& t) {
  t.tap("TakeRecord");
  t.h.step(3);
  t.press("C3", 1);
  t.press("E3", 2);
  t.press("G3", 3);
  t.h.step(6);
  t.release(1);
  t.release(2);
  t.release(3);
  int gap = 2;
  for (const char* note : {"D3", "F3", "A3", "C4"}) {
    t.h.step(gap);
    t.press(note);
    t.h.step();
    t.release();
    gap += 2;
  }
  t.h.step(4);
  t.tap("TakeRecord");
}

struct Playback {
  std::string recorded_on;
  std::string played_on;
  std::vector<std::string> clips;  // what playback sounds
};

class TakePlayback : public ::testing::TestWithParam<Playback> {};

// Played back, the phrase sounds the same notes in the same order with the same gaps, to the sample
// (through the audio events and in the output), on the voice of the screen it plays on; the keys show
// their pictures meanwhile, and the end flips the play button back.
TEST_P(TakePlayback, SameNotesSameOrderSameGapsOnTheScreensVoice) {
  const Playback& p = GetParam();
  Toy t(p.recorded_on);
  t.h.capture_audio(true);
  const std::uint64_t captured_from = t.h->audio().clock();
  const std::size_t mark = t.h.sounds().size();
  record_phrase(t);
  const std::vector<Heard> live = t.heard(mark);
  ASSERT_EQ(live.size(), 7U);
  EXPECT_EQ(t.take().presses(), 7U);
  EXPECT_EQ(t.take().events.size(), 14U);

  if (p.played_on != p.recorded_on) {
    t.go_to(p.played_on);
  }
  // Twice, one frame apart, so that one of the two starts on the other phase of the frames against the
  // audio quanta (a frame is 12.5 quanta): only sample-accurate starts keep every gap both times.
  for (const int wait : {50, 51}) {
    SCOPED_TRACE(wait);
    t.h.step(wait);  // silence: the notes before have died away
    const std::size_t before = t.h.sounds().size();
    EXPECT_EQ(t.play_picture(), "TakePlayMae");
    t.tap("TakePlay");
    EXPECT_EQ(t.play_picture(), "TakePlayAto");
    EXPECT_EQ(picture_name(t.h->find_by_tag("Key_C3")), "C3C01") << "the chord shows at once";
    bool c4_pressed = false;
    for (int i = 0; i < 60 && t.play_picture() == "TakePlayAto"; ++i) {
      t.h.step();
      c4_pressed = c4_pressed || picture_name(t.h->find_by_tag("Key_C4")) == "C3C01";
    }
    EXPECT_TRUE(c4_pressed);
    EXPECT_EQ(t.play_picture(), "TakePlayMae") << "the end flips the button back";
    EXPECT_EQ(picture_name(t.h->find_by_tag("Key_C3")), "C3A01");
    EXPECT_EQ(picture_name(t.h->find_by_tag("Key_C4")), "C3A01");

    const std::vector<Heard> replay = t.heard(before);
    EXPECT_EQ(clips_of(replay), p.clips);
    EXPECT_EQ(gaps_of(replay), gaps_of(live));

    // The first sample of the replayed chord is heard on exactly its clock, after silence.
    t.h.step(2);
    const std::vector<float>& out = t.h.captured_audio();
    ASSERT_FALSE(replay.empty());
    const std::uint64_t first = replay.front().clock - captured_from;
    ASSERT_GT(out.size(), 2 * first + 1);
    EXPECT_EQ(out[2 * (first - 1)], 0.0F);
    EXPECT_NE(out[2 * first], 0.0F);
  }
  const std::vector<std::int64_t> gaps = gaps_of(live);
  EXPECT_EQ(gaps[0], 0);  // the chord
  EXPECT_EQ(gaps[1], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboards, TakePlayback,
    ::testing::Values(
        Playback{"SceneA1",
                 "SceneA1",
                 {"piano/C3", "piano/E3", "piano/G3", "piano/D3", "piano/F3", "piano/A3", "piano/C4"}},
        Playback{"SceneA1",
                 "SceneA3",
                 {"organ/C3", "organ/E3", "organ/G3", "organ/D3", "organ/F3", "organ/A3", "organ/C4"}},
        Playback{"SceneA2",
                 "SceneA4",
                 {"grand/C3", "grand/E3", "grand/G3", "grand/D3", "grand/F3", "grand/A3", "grand/C4"}},
        Playback{
            "SceneA4",
            "SceneA2",
            {"epiano/C3", "epiano/E3", "epiano/G3", "epiano/D3", "epiano/F3", "epiano/A3", "epiano/C4"}}),
    [](const auto& info) { return info.param.recorded_on + "_on_" + info.param.played_on; });

TEST(TakeRecording, KeepsKeyNoteFramesClockAndVoice) {
  Toy t("SceneA3");
  const std::uint64_t start = t.h->audio().clock();
  t.tap("TakeRecord");
  EXPECT_EQ(t.record_picture(), "TakeRecAto");
  t.h.step(4);
  t.press("A2S");
  t.h.step(2);
  t.release();
  t.tap("TakeRecord");
  EXPECT_EQ(t.record_picture(), "TakeRecMae");
  const Take& take = t.take();
  EXPECT_EQ(take.voice, "organ");
  ASSERT_EQ(take.events.size(), 2U);
  EXPECT_TRUE(take.events[0].press);
  EXPECT_EQ(take.events[0].key, "Key_A2S");
  EXPECT_EQ(take.events[0].note, 3);  // A sharp 2
  EXPECT_FALSE(take.events[1].press);
  EXPECT_EQ(take.events[1].frame - take.events[0].frame, 2U);
  EXPECT_EQ(take.events[0].clock, t.heard().back().clock - start);
  EXPECT_GT(take.events[1].clock, take.events[0].clock);

  // A key held since before a recording lets go outside the tune: no take is made of it, and the one
  // before stays whole.
  t.press("C3", 4);
  t.h.step();
  t.tap("TakeRecord");
  t.release(4);
  t.h.step();
  t.tap("TakeRecord");
  EXPECT_EQ(t.shelf().takes().size(), 1U);
  EXPECT_EQ(t.take().events.size(), 2U);
}

// A tap on record alone erases nothing: two taps, or a tap after a take stopped by itself, leave the
// take there to play; the take is made only at its first note.
TEST(TakeRecording, ATapOnRecordAloneErasesNothing) {
  Toy t("SceneA1");
  t.tap("TakeRecord");
  t.h.step(2);
  EXPECT_TRUE(t.shelf().takes().empty()) << "no note yet, no take";
  t.press("E3");
  EXPECT_EQ(t.shelf().takes().size(), 1U) << "made at the first note";
  t.release();
  t.h.step(1800);  // past 60 s: the take stopped by itself, the button looks idle
  EXPECT_EQ(t.record_picture(), "TakeRecMae");
  for (int tap = 0; tap < 3; ++tap) {  // the child's next taps: record, stop, record
    t.tap("TakeRecord");
    t.h.step();
  }
  t.tap("TakeRecord");
  ASSERT_EQ(t.shelf().takes().size(), 1U);
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(10);
  EXPECT_EQ(clips_of(t.heard(before)), std::vector<std::string>{"piano/E3"});
}

// Each recording with a note is its own take, newest first and played by the play button; a 13th drops
// the oldest. Each is written out for the store as it is made.
TEST(TakeRecording, TwelveTakesKeptNewestPlays) {
  Toy t("SceneA2");
  const std::vector<const char*> notes{"C3", "D3", "E3", "F3", "G3",  "A3", "B3",
                                       "C4", "D4", "E4", "F4", "C3S", "D3S"};
  for (const char* note : notes) {
    t.tap("TakeRecord");
    t.press(note);
    t.h.step();
    t.release();
    t.tap("TakeRecord");
  }
  ASSERT_EQ(t.shelf().takes().size(), 12U);
  EXPECT_EQ(t.shelf().takes().front().take.events.front().key, "Key_D3S");
  EXPECT_EQ(t.shelf().takes().back().take.events.front().key, "Key_D3") << "the C3 take went";
  const std::vector<KeptChange> writes = KeptData::of(t.h.world()).take_changes();
  ASSERT_EQ(writes.size(), 13U) << "one write owed per take";
  EXPECT_TRUE(writes[0].record.empty()) << "the first take's write became its deletion";
  EXPECT_FALSE(writes[12].record.empty());
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(10);
  EXPECT_EQ(clips_of(t.heard(before)), std::vector<std::string>{"epiano/D3S"});
}

// Past 500 presses or 60 seconds a take stops by itself; what came before is kept.
TEST(TakeRecording, StopsByItselfAtFiveHundredPresses) {
  Toy t("SceneA1");
  t.tap("TakeRecord");
  for (int i = 0; i < 500; ++i) {
    t.press(i % 2 == 0 ? "C3" : "D3");
    t.release();
    t.h.step();
  }
  EXPECT_EQ(t.record_picture(), "TakeRecAto");
  const std::size_t heard = t.heard().size();
  t.press("E3");
  t.release();
  t.h.step();
  EXPECT_EQ(t.record_picture(), "TakeRecMae");
  EXPECT_EQ(t.heard().size(), heard + 1) << "the press past the limit still plays";
  EXPECT_EQ(t.take().presses(), 500U);
  EXPECT_EQ(t.take().events.back().key, "Key_D3");
}

TEST(TakeRecording, StopsByItselfAtSixtySeconds) {
  Toy t("SceneA2");
  t.tap("TakeRecord");  // one frame after the press
  t.press("C3");
  t.release();
  t.h.step(1797);  // 59.97 s since the record press
  EXPECT_EQ(t.record_picture(), "TakeRecAto");
  t.press("D3");
  t.release();
  t.h.step(2);  // 60.03 s
  EXPECT_EQ(t.record_picture(), "TakeRecMae");
  t.press("E3");
  t.release();
  t.h.step();
  ASSERT_EQ(t.take().presses(), 2U);
  EXPECT_EQ(t.take().events.back().key, "Key_D3");
}

// Changing screen while recording ends the take there: the new screen's buttons are idle, its keys add
// nothing, and the take plays there.
TEST(TakeRecording, SceneChangeEndsTheTakeThere) {
  Toy t("SceneA1");
  t.tap("TakeRecord");
  t.press("C3");
  t.release();
  t.h.step(3);
  t.press("D3", 5);
  t.h.step();
  t.tap("ONTitle");  // a keyboard screen leads home; the title on to the grand piano
  t.release(5);
  t.h.step();
  ASSERT_EQ(t.h->scene_name(), "TitleScene");
  t.tap("ONSceneA4");
  t.h.step();
  ASSERT_EQ(t.h->scene_name(), "SceneA4");
  EXPECT_EQ(t.record_picture(), "TakeRecMae");
  t.press("E3");
  t.release();
  t.h.step();
  ASSERT_EQ(t.take().presses(), 2U);
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(10);
  EXPECT_EQ(clips_of(t.heard(before)), (std::vector<std::string>{"grand/C3", "grand/D3"}));
  EXPECT_EQ(t.play_picture(), "TakePlayMae");
  EXPECT_EQ(picture_name(t.h->find_by_tag("Key_D3")), "D3A01")
      << "the press never released lets go at the end";
}

// Stop, the record button and a screen change all end playback: no later note of the take sounds.
struct Ending {
  const char* name;
  const char* action;  // a button to tap, or a scene to go to
  bool scene;
};

class PlaybackEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(PlaybackEnding, NoLaterNoteSounds) {
  Toy t("SceneA1");
  t.tap("TakeRecord");
  for (const char* note : {"C3", "D3", "E3", "F3", "G3", "A3"}) {
    t.press(note);
    t.h.step(10);
    t.release();
    t.h.step(5);
  }
  t.tap("TakeRecord");
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(20);  // C3 and D3 sound, E3 is still to come
  const std::size_t started = t.heard(before).size();
  ASSERT_EQ(started, 2U);
  if (GetParam().scene) {
    t.go_to(GetParam().action);
    EXPECT_EQ(t.h->audio().mixer().active_voices(), 0) << "the screen's notes go with it";
  } else {
    t.tap(GetParam().action);
    EXPECT_EQ(t.play_picture(), "TakePlayMae");
    EXPECT_EQ(picture_name(t.h->find_by_tag("Key_D3")), "D3A01") << "a key held by the take lets go";
  }
  t.h.step(90);
  EXPECT_EQ(t.heard(before).size(), started);
  if (t.named("TakePlay")) {
    EXPECT_EQ(t.play_picture(), "TakePlayMae");
  }
  if (std::string(GetParam().action) == "TakeRecord") {
    EXPECT_EQ(t.record_picture(), "TakeRecAto") << "record during playback starts recording";
    EXPECT_EQ(t.take().presses(), 6U) << "the take stays until a new one's first note";
  }
}

INSTANTIATE_TEST_SUITE_P(Takes, PlaybackEnding,
                         ::testing::Values(Ending{"Stop", "TakePlay", false},
                                           Ending{"Record", "TakeRecord", false},
                                           Ending{"OtherKeyboard", "SceneA2", true},
                                           Ending{"Songs", "Scene2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child's press during playback plays at once as usual, and the take goes on to its end unchanged.
TEST(TakePlayback, PressDuringPlaybackPlaysAsUsual) {
  Toy t("SceneA3");
  t.tap("TakeRecord");
  for (const char* note : {"C3", "E3", "G3"}) {
    t.press(note);
    t.h.step(8);
    t.release();
    t.h.step(4);
  }
  t.tap("TakeRecord");
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(5);
  t.press("A3S", 2);
  EXPECT_EQ(t.heard().back().clip, "organ/A3S");
  EXPECT_EQ(t.heard().back().clock, t.h->audio().clock()) << "at once, not scheduled";
  EXPECT_EQ(picture_name(t.h->find_by_tag("Key_A3S")), "G2SB01");
  t.h.step(3);
  t.release(2);
  EXPECT_EQ(picture_name(t.h->find_by_tag("Key_A3S")), "G2SA01");
  t.h.step(40);
  EXPECT_EQ(clips_of(t.heard(before)),
            (std::vector<std::string>{"organ/C3", "organ/A3S", "organ/E3", "organ/G3"}));
  EXPECT_EQ(t.take().presses(), 3U);
}

// Played-back presses throw the effect kind chosen now, from the key's column.
TEST(TakePlayback, PlayedBackNotesThrowTheCurrentEffect) {
  Toy t("SceneA1");
  t.tap("TakeRecord");
  t.press("D3");
  t.release();
  t.h.step();
  t.tap("TakeRecord");
  t.tap("EffectTray");
  t.tap("ButtonA02");  // the beam
  ASSERT_EQ(t.h->find_component<BulleteGenerator>()->BulletType, 2);
  t.tap("TakePlay");
  const host::Object beam = t.named("LarserATemplate");
  ASSERT_TRUE(beam);
  EXPECT_FLOAT_EQ(beam.position().x, -2.7F);
}

TEST(TakePlayback, EmptyTakeDoesNothing) {
  Toy t("SceneA1");
  t.tap("TakePlay");
  t.h.step(30);
  EXPECT_EQ(t.play_picture(), "TakePlayMae");
  EXPECT_TRUE(t.heard().empty());

  t.tap("TakeRecord");
  t.h.step(10);
  t.tap("TakeRecord");
  EXPECT_TRUE(t.shelf().takes().empty());
  t.tap("TakePlay");
  t.h.step(30);
  EXPECT_EQ(t.play_picture(), "TakePlayMae");
  EXPECT_TRUE(t.heard().empty());
}

// The four keyboard screens show both buttons, big and clear of every key; the lessons and the songs
// screen show neither.
TEST(TakeButtons, OnTheFourKeyboardScreensOnlyClearOfTheKeys) {
  for (const std::string& scene : design::scene_names()) {
    Toy t(scene);
    const bool keyboard =
        scene == "SceneA1" || scene == "SceneA2" || scene == "SceneA3" || scene == "SceneA4";
    for (const char* name : {"TakeRecord", "TakePlay"}) {
      const host::Object button = t.named(name);
      EXPECT_EQ(static_cast<bool>(button), keyboard) << scene << " " << name;
      if (!button) {
        continue;
      }
      const host::LayoutRect* r = button.get<host::LayoutRect>();
      EXPECT_GE(std::min(r->size.x, r->size.y), 120.0F) << "bigger than the other buttons";
      const host::Vec3 c = button.world_transform().apply({0, 0, 0});
      const float half = r->size.x * design::kCanvasScale / 2;
      for (const KeyInfo& k : all_keys()) {
        const host::Object key = t.h->find_by_tag(k.tag);
        const host::LayoutRect* kr = key.get<host::LayoutRect>();
        const host::Vec3 top = key.world_transform().apply({0, (1 - kr->pivot.y) * kr->size.y, 0});
        EXPECT_GT(c.y - half, top.y) << scene << " " << name << " covers " << k.tag;
      }
    }
  }
}

}  // namespace
