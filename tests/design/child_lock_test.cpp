#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/mixer.h"
#include "host/ui.h"
#include "shell/child_lock.h"
#include "shell/parent_settings.h"
#include "shell/scene_move.h"

namespace {

// The toy on the headless host with synthetic tones: English chosen on the title, then on one screen.
struct Toy {
  host::HeadlessHost h;
  explicit Toy(const std::string& scene) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now("TitleScene"));
    h.step();
    h.tap(named("English_Lang"));
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 2);
    if (scene != "TitleScene") {
      h->load_scene(scene);
      h.step(2);
    }
    EXPECT_EQ(h->scene_name(), scene);
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }

  // Presses an object, holds it for `frames` frames and lets go.
  void hold(host::Object o, int frames) {
    h.press(o);
    h.step(frames);
    h.release();
    h.step();
  }

  // Every button the lock holds on the current screen.
  std::vector<host::Object> held_buttons() {
    std::vector<host::Object> out;
    h->for_each_object([&](host::Object o, int) {
      if (o.get<LockGuard>() != nullptr && o.active_in_hierarchy()) out.push_back(o);
    });
    return out;
  }
  bool padlock_shows(host::Object button) {
    const host::Object padlock = button.get<LockGuard>()->padlock;
    return padlock && padlock.active_in_hierarchy();
  }
  std::string ring_picture() {
    const host::Object ring = h->find_by_name("LockButtonRing");  // active objects only
    const auto* image = ring ? ring.get<host::Image>() : nullptr;
    return image != nullptr && image->picture ? image->picture->name : "";
  }
};

constexpr int kHoldFrames = 90;  // 3 s at 30 frames a second

// The hold gesture: 3 s switches the lock, a shorter hold does nothing, and the same hold switches it off.
TEST(ChildLock, AThreeSecondHoldSwitchesTheLockAndAShorterOneDoesNothing) {
  struct Case {
    std::vector<int> holds;  // frames of each hold, in turn
    bool locked;
  };
  const Case cases[] = {
      {{kHoldFrames - 1}, false},
      {{kHoldFrames}, true},
      {{kHoldFrames * 3}, true},  // holding on acts once
      {{60, 60}, false},          // two short holds do not add up
      {{kHoldFrames, kHoldFrames - 1}, true},
      {{kHoldFrames, kHoldFrames}, false},
  };
  for (const Case& c : cases) {
    Toy t("SceneA1");
    for (const int frames : c.holds) t.hold(t.named("LockButton"), frames);
    EXPECT_EQ(parent::settings(t.h.world()).locked, c.locked)
        << c.holds.size() << " holds, the first " << c.holds[0];
    EXPECT_EQ(t.named("LockButton").get<host::Image>()->picture->name, c.locked ? "LockClosed" : "LockOpen");
  }
}

TEST(ChildLock, TheRingFillsWhileHeldAndEmptiesOnRelease) {
  Toy t("SceneA1");
  EXPECT_EQ(t.ring_picture(), "") << "no ring before a press";
  t.h.press(t.named("LockButton"));
  t.h.step(kHoldFrames / 2);
  EXPECT_EQ(t.ring_picture(), "HoldRing6") << "half way: six twelfths";
  t.h.step(kHoldFrames / 2);
  EXPECT_EQ(t.ring_picture(), "HoldRing12");
  t.h.release();
  t.h.step();
  EXPECT_EQ(t.ring_picture(), "");
}

// With the lock on, every way off the screen and every language switch is held and shows a padlock;
// keys, effect choice and drums play as before. With it off the same presses go through.
TEST(ChildLock, LockedScreensKeepTheirButtonsAndStillPlay) {
  for (const std::string scene : {"SceneA1", "Scene2", "DDramu", "TitleScene", "SceneL1"}) {
    SCOPED_TRACE(scene);
    Toy t(scene);
    t.hold(t.named("LockButton"), kHoldFrames);
    ASSERT_TRUE(parent::settings(t.h.world()).locked);
    const std::vector<host::Object> held = t.held_buttons();
    EXPECT_GE(held.size(), 5U);
    const std::int32_t lang = SceneMove::live(t.h.world())->New_Lang;
    std::vector<std::string> pictures;  // a language toggle shows its language
    pictures.reserve(held.size());
    for (const host::Object& b : held) pictures.push_back(b.get<host::Image>()->picture->name);
    for (const host::Object& b : held) {
      EXPECT_TRUE(t.padlock_shows(b)) << b.name();
      EXPECT_FALSE(t.h.press(b)) << b.name() << " took a press";
      t.h.step();
      t.h.release();
      t.h.step(2);
      EXPECT_EQ(t.h->scene_name(), scene) << b.name();
      EXPECT_FALSE(t.h->pending_scene()) << b.name();
    }
    EXPECT_EQ(SceneMove::live(t.h.world())->New_Lang, lang);
    for (std::size_t i = 0; i < held.size(); ++i) {
      EXPECT_EQ(held[i].get<host::Image>()->picture->name, pictures[i]) << held[i].name();
    }
  }

  Toy t("SceneA1");
  t.hold(t.named("LockButton"), kHoldFrames);
  t.h.clear_sounds();
  t.h.tap(t.h->find_by_tag("Key_C3"));
  EXPECT_EQ(t.h.clips_started(), std::vector<std::string>{"piano/C3"});
  EXPECT_TRUE(t.h.press(t.named("ButtonA02"))) << "the effect choice";
  t.h.release();

  t.hold(t.named("LockButton"), kHoldFrames);  // unlocked
  ASSERT_FALSE(parent::settings(t.h.world()).locked);
  for (const host::Object& b : t.held_buttons()) EXPECT_FALSE(t.padlock_shows(b)) << b.name();
  t.h.tap(t.h->find_by_tag("Lang"));
  EXPECT_EQ(SceneMove::live(t.h.world())->New_Lang, 4) << "the toggle works again";
  t.h.tap(t.named("ONTitle"));
  t.h.step();
  EXPECT_EQ(t.h->scene_name(), "TitleScene");
}

TEST(ChildLock, TheLockOutlastsSceneChanges) {
  Toy t("SceneA1");
  t.hold(t.named("LockButton"), kHoldFrames);
  t.h->load_scene("SceneA3");  // as a front end or a carrying load might
  t.h.step(2);
  ASSERT_EQ(t.h->scene_name(), "SceneA3");
  EXPECT_TRUE(parent::settings(t.h.world()).locked);
  EXPECT_EQ(t.named("LockButton").get<host::Image>()->picture->name, "LockClosed");
  for (const host::Object& b : t.held_buttons()) EXPECT_TRUE(t.padlock_shows(b)) << b.name();
}

// A small child on a locked keyboard screen: 100,000 presses and releases of up to five fingers anywhere on
// the screen (most held for a few frames, as taps are), and the screen and its language stay. Four runs of
// 25,000 events on independent seeds, so that CTest plays them side by side.
class LockedKeyboard : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LockedKeyboard, ChildsEventsNeverLeaveIt) {
  Toy t("SceneA2");
  t.hold(t.named("LockButton"), kHoldFrames);
  ASSERT_TRUE(parent::settings(t.h.world()).locked);
  const std::int32_t lang = SceneMove::live(t.h.world())->New_Lang;
  std::mt19937 random(GetParam());
  std::uniform_real_distribution<float> x(-8.9F, 8.9F);
  std::uniform_real_distribution<float> y(-5.0F, 5.0F);
  std::uniform_int_distribution<int> finger(0, 4);
  bool down[5] = {};
  for (int event = 0; event < 25000; ++event) {
    const int f = finger(random);
    if (down[f]) {
      t.h.release(f);
    } else {
      t.h.press_at({x(random), y(random)}, f);
    }
    down[f] = !down[f];
    t.h.step();
    ASSERT_EQ(t.h->scene_name(), "SceneA2") << "event " << event;
    ASSERT_FALSE(t.h->pending_scene()) << "event " << event;
  }
  EXPECT_EQ(SceneMove::live(t.h.world())->New_Lang, lang);
  EXPECT_TRUE(parent::settings(t.h.world()).locked);
}

INSTANTIATE_TEST_SUITE_P(FourSeeds, LockedKeyboard, ::testing::Values(20261223U, 1U, 2U, 3U),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

// The parents' panel, behind the same hold: four volume caps, sent to the mixer as its master gain.
TEST(ParentPanel, AHeldButtonOpensItAndEachStepSetsTheMasterGain) {
  Toy t("SceneA1");
  EXPECT_FALSE(t.named("ParentPanel"));
  t.hold(t.named("ParentButton"), kHoldFrames - 1);
  EXPECT_FALSE(t.named("ParentPanel")) << "a shorter hold";
  t.hold(t.named("ParentButton"), kHoldFrames);
  ASSERT_TRUE(t.named("ParentPanel"));
  EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), host::Mixer::kDefaultMasterGain);

  struct Step {
    const char* button;
    float gain;  // the default 0.5 times the cap
  };
  for (const Step& s : {Step{"Volume50", 0.25F}, Step{"Volume35", 0.175F}, Step{"Volume70", 0.35F},
                        Step{"Volume100", 0.5F}, Step{"Volume35", 0.175F}}) {
    t.h.tap(t.named(s.button));
    EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), s.gain) << s.button;
    EXPECT_EQ(t.named(s.button).get<host::Image>()->picture->name, "PillOn") << s.button;
  }
  EXPECT_EQ(t.named("Volume100").get<host::Image>()->picture->name, "Pill");

  t.h.tap(t.named("ParentClose"));
  EXPECT_FALSE(t.named("ParentPanel"));
  t.h->load_scene("SceneA2");
  t.h.step(2);
  EXPECT_EQ(parent::settings(t.h.world()).volume_step, 3) << "kept for the run";
  EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.175F);
}

// What a front end restores from its own storage: a step outside the four reads as the loudest.
TEST(ParentPanel, AStepOutsideTheCapsFallsBackToTheDefault) {
  Toy t("SceneA1");
  for (const int step : {-1, 4, 1000}) {
    parent::set_volume_step(t.h.world(), 2);
    parent::set_volume_step(t.h.world(), step);
    t.h.step();
    EXPECT_EQ(parent::settings(t.h.world()).volume_step, 0) << step;
    EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.5F) << step;
  }
}

// The panel's MIDI and song buttons only ask; the front end takes each ask once and reports back in a line.
TEST(ParentPanel, TheMidiAndSongButtonsAskOnceAndTheirLinesFollowTheFrontEnd) {
  Toy t("SceneA1");
  t.hold(t.named("ParentButton"), kHoldFrames);
  ASSERT_TRUE(t.named("ParentPanel"));
  EXPECT_EQ(parent::take_midi_asks(t.h.world()), 0) << "nothing asked by opening the panel";
  EXPECT_EQ(t.named("ParentMidiLine").get<host::Text>()->text, "");
  t.h.tap(t.named("ParentMidi"));
  EXPECT_EQ(parent::take_midi_asks(t.h.world()), 1);
  EXPECT_EQ(parent::take_midi_asks(t.h.world()), 0) << "taken";

  struct Case {
    parent::MidiState state;
    const char* line;
  };
  for (const Case& c : {Case{parent::MidiState::Refused, "MIDI 拒否  MIDI refused"},
                        Case{parent::MidiState::Missing, "MIDI 非対応  No MIDI input here"},
                        Case{parent::MidiState::On, "MIDI オン  MIDI on"}}) {
    parent::set_midi_state(t.h.world(), c.state);
    t.h.step();
    EXPECT_EQ(t.named("ParentMidiLine").get<host::Text>()->text, c.line);
  }

  t.h.tap(t.named("ParentAddSong"));
  EXPECT_EQ(parent::take_midi_asks(t.h.world()), 0) << "the song button asks for no MIDI";
  EXPECT_EQ(parent::take_song_file_asks(t.h.world()), 1);
  EXPECT_EQ(parent::take_song_file_asks(t.h.world()), 0);
  parent::set_song_line(t.h.world(), "tune.mid: not added: not a MIDI file");
  t.h.step();
  EXPECT_EQ(t.named("ParentSongLine").get<host::Text>()->text, "tune.mid: not added: not a MIDI file");
}

}  // namespace
