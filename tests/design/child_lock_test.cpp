#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/mixer.h"
#include "host/ui.h"
#include "shell/adult_gate.h"
#include "shell/child_lock.h"
#include "shell/parent_settings.h"
#include "shell/scene_move.h"

namespace {

constexpr int kHoldFrames = 90;  // 3 s at 30 frames a second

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

  // Minutes of play with nothing touched, in half-second frames (the play clock counts time, not frames).
  void wait(double seconds) {
    const int halves = static_cast<int>(seconds * 2);
    h.step(halves, 0.5);
    h.step_seconds(seconds - halves * 0.5);
  }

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
  bool gate_open() { return static_cast<bool>(named("AdultGate")); }
  bool locked() { return parent::settings(h.world()).locked; }

  // The digits the gate asks for, read from its prompt as a parent reads it.
  std::vector<int> asked_digits() {
    const host::Object prompt = named("GatePrompt");
    EXPECT_TRUE(prompt) << "the gate is not open";
    if (!prompt) return {};
    const std::string text = prompt.get<host::Text>()->text;
    const std::string words[] = {"one", "two", "three", "four", "five"};
    std::vector<int> digits;
    for (std::size_t at = text.find(':') + 1; at < text.size();) {
      const std::size_t end = std::min(text.find(',', at), text.size());
      std::string word = text.substr(at, end - at);
      word.erase(0, word.find_first_not_of(' '));
      for (int d = 0; d < 5; ++d) {
        if (word == words[d]) digits.push_back(d + 1);
      }
      at = end + 1;
    }
    EXPECT_EQ(digits.size(), 3U) << text;
    return digits;
  }
  // The target that shows `digit`.
  host::Object target_showing(int digit) {
    for (int i = 1; i <= 5; ++i) {
      const host::Object t = named("GateTarget" + std::to_string(i));
      if (t && t.get<host::Image>() &&
          named("GateTarget" + std::to_string(i) + "Label").get<host::Text>()->text ==
              std::to_string(digit)) {
        return t;
      }
    }
    ADD_FAILURE() << "no target shows " << digit;
    return {};
  }
  // Taps the asked numbers in turn with `finger`.
  void pass_gate(int finger = 0) {
    for (const int d : asked_digits()) h.tap(target_showing(d), finger);
  }
  // The whole deliberate gesture on a held button: 3 s alone, let go, the numbers in turn.
  void through_gate(std::string_view button) {
    hold(named(button), kHoldFrames);
    ASSERT_TRUE(gate_open()) << button;
    pass_gate();
    EXPECT_FALSE(gate_open());
  }

  std::string ring_picture() {
    const host::Object ring = h->find_by_name("LockButtonRing");  // active objects only
    const auto* image = ring ? ring.get<host::Image>() : nullptr;
    return image != nullptr && image->picture ? image->picture->name : "";
  }
};

// The hold alone opens the gate's second step (it switches nothing); a shorter hold, or two short ones,
// open nothing; holding on opens it once.
TEST(ChildLock, AThreeSecondHoldByOneFingerOpensTheGate) {
  struct Case {
    std::vector<int> holds;  // frames of each hold, in turn
    bool gate;
  };
  const Case cases[] = {
      {{kHoldFrames - 1}, false},
      {{kHoldFrames}, true},
      {{kHoldFrames * 3}, true},
      {{60, 60}, false},  // two short holds do not add up
  };
  for (const Case& c : cases) {
    Toy t("SceneA1");
    for (const int frames : c.holds) t.hold(t.named("LockButton"), frames);
    EXPECT_EQ(t.gate_open(), c.gate) << c.holds.size() << " holds, the first " << c.holds[0];
    EXPECT_FALSE(t.locked()) << "the hold alone never switches";
  }
}

// The deliberate gesture, then the same again: on, then off; the face follows.
TEST(ChildLock, TheHoldAndTheNumbersInTurnSwitchTheLock) {
  Toy t("SceneA1");
  t.through_gate("LockButton");
  EXPECT_TRUE(t.locked());
  EXPECT_EQ(t.named("LockButton").get<host::Image>()->picture->name, "LockClosed");
  // The numbers tapped with a second finger while the first still holds the lock count too.
  t.h.press(t.named("LockButton"));
  t.h.step(kHoldFrames);
  ASSERT_TRUE(t.gate_open());
  t.pass_gate(1);
  t.h.release();
  t.h.step();
  EXPECT_FALSE(t.locked());
  EXPECT_EQ(t.named("LockButton").get<host::Image>()->picture->name, "LockOpen");
}

// The palm table: a 3 s hold on the lock while 1 to 5 other fingers tap keys, slap the screen, rest on it
// (from before the hold, or from its start) or touch and lift between two frames: the gate does not open.
// Once the other fingers have gone, the lock finger alone needs its full 3 s again.
TEST(ChildLock, APalmSlapsAndChordsNeverOpenTheGate) {
  enum class Others { Tapping, Slapping, Holding, RestingBefore, Flick };
  const struct {
    Others kind;
    const char* name;
  } kinds[] = {{Others::Tapping, "tapping"},
               {Others::Slapping, "slapping"},
               {Others::Holding, "holding"},
               {Others::RestingBefore, "resting before the hold"},
               {Others::Flick, "down and up between two frames"}};
  for (const auto& kind : kinds) {
    for (int fingers = 1; fingers <= 5; ++fingers) {
      SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(fingers) + " other fingers");
      Toy t("SceneA1");
      const host::Vec2 lock = host::centre_of(t.named("LockButton"));
      // Finger 1 lands beside the lock (a palm's heel); the others on keys across the keyboard.
      const char* keys[] = {"Key_C3", "Key_E3", "Key_G3", "Key_C4"};
      auto place = [&](int f) {
        return f == 1 ? host::Vec2{lock.x - 0.4F, lock.y - 1.6F}
                      : host::centre_of(t.h->find_by_tag(keys[f - 2]));
      };
      auto all_down = [&] {
        for (int f = 1; f <= fingers; ++f) t.h.press_at(place(f), f);
      };
      auto all_up = [&] {
        for (int f = 1; f <= fingers; ++f) t.h.release(f);
      };
      if (kind.kind == Others::RestingBefore) all_down();
      t.h.press(t.named("LockButton"), 0);
      if (kind.kind == Others::Holding) all_down();
      for (int frame = 0; frame < kHoldFrames + 10; ++frame) {
        switch (kind.kind) {
          case Others::Tapping:  // each finger taps every 12 frames, the fingers a few frames apart
            for (int f = 1; f <= fingers; ++f) {
              if ((frame + 3 * f) % 12 == 0) t.h.press_at(place(f), f);
              if ((frame + 3 * f) % 12 == 2) t.h.release(f);
            }
            break;
          case Others::Slapping:  // all at once every 20 frames, down for two
            if (frame % 20 == 5) all_down();
            if (frame % 20 == 7) all_up();
            break;
          case Others::Flick:  // near the end of the hold, faster than a frame
            if (frame == kHoldFrames - 5) {
              all_down();
              all_up();
            }
            break;
          case Others::Holding:
          case Others::RestingBefore:
            break;
        }
        t.h.step();
        ASSERT_FALSE(t.gate_open()) << "frame " << frame;
      }
      // A last touch of them all, then they lift: the hold counts from there.
      all_down();
      t.h.step();
      all_up();
      t.h.step(kHoldFrames - 1);
      EXPECT_FALSE(t.gate_open()) << "the hold starts again when the others lift";
      t.h.step();
      EXPECT_TRUE(t.gate_open()) << "3 s alone after the others lift";
      EXPECT_FALSE(t.locked());
    }
  }
}

// The second step: only the asked numbers in their order pass; anything else closes the gate, and the way
// in starts again with the hold.
TEST(ChildLock, TheGateClosesOnAnythingButTheAskedNumbersInTurn) {
  enum class Wrong { Digit, Beside, SecondFinger, Pause, Palm };
  for (const Wrong wrong : {Wrong::Digit, Wrong::Beside, Wrong::SecondFinger, Wrong::Pause, Wrong::Palm}) {
    SCOPED_TRACE(static_cast<int>(wrong));
    Toy t("SceneA1");
    t.hold(t.named("LockButton"), kHoldFrames);
    ASSERT_TRUE(t.gate_open());
    const std::vector<int> asked = t.asked_digits();
    t.h.tap(t.target_showing(asked[0]));  // the first one right
    ASSERT_TRUE(t.gate_open());
    switch (wrong) {
      case Wrong::Digit: {
        int other = 1;
        while (other == asked[1]) ++other;
        t.h.tap(t.target_showing(other));
        break;
      }
      case Wrong::Beside:
        t.h.tap(t.named("GatePrompt"));
        break;
      case Wrong::SecondFinger:  // the right number held, and the next one pressed by another finger
        t.h.press(t.target_showing(asked[1]), 1);
        t.h.step();
        t.h.press(t.target_showing(asked[2]), 2);
        break;
      case Wrong::Pause:
        t.h.step_seconds(AdultGate::kPatience);
        break;
      case Wrong::Palm:  // two targets in the same instant, the right one first
        t.h.press(t.target_showing(asked[1]), 1);
        t.h.press(t.target_showing(asked[2]), 2);
        t.h.step();
        t.h.release(1);
        t.h.release(2);
        break;
    }
    t.h.step();
    EXPECT_FALSE(t.gate_open());
    for (int i = 1; i <= 3; ++i) t.h.release(i);
    for (const int d : {asked[1], asked[2]}) {
      if (t.gate_open()) t.h.tap(t.target_showing(d));
    }
    EXPECT_FALSE(t.locked());
    t.through_gate("LockButton");  // from the start, it works
    EXPECT_TRUE(t.locked());
  }
}

// Each opening deals new places and numbers, so a child cannot learn where to tap.
TEST(ChildLock, EachOpeningAsksForNewNumbersInNewPlaces) {
  Toy t("SceneA1");
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    t.hold(t.named("LockButton"), kHoldFrames);
    ASSERT_TRUE(t.gate_open());
    std::string layout = t.named("GatePrompt").get<host::Text>()->text + " |";
    for (int k = 1; k <= 5; ++k)
      layout += t.named("GateTarget" + std::to_string(k) + "Label").get<host::Text>()->text;
    seen.insert(layout);
    t.h.tap(t.named("GatePrompt"));  // closes it
  }
  EXPECT_GE(seen.size(), 6U);
}

// The first touch says at once what to do: the ring's first step and the picture of one finger holding;
// the picture stays a while after a short touch, then goes.
TEST(ChildLock, AFirstTouchShowsTheHintAndTheRingAtOnce) {
  Toy t("SceneA1");
  EXPECT_FALSE(t.named("LockButtonHint"));
  t.h.press(t.named("LockButton"));
  EXPECT_EQ(t.ring_picture(), "HoldRing1") << "at the touch itself";
  const host::Object hint = t.named("LockButtonHint");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint.get<host::Image>()->picture->name, "HoldHint");
  t.h.step(4);  // a 150 ms touch
  t.h.release();
  t.h.step();
  EXPECT_TRUE(t.named("LockButtonHint")) << "still there after a short touch";
  t.h.step_seconds(HoldButton::kHintSeconds + 0.1);
  EXPECT_FALSE(t.named("LockButtonHint"));
}

TEST(ChildLock, TheRingFillsWhileHeldAndEmptiesOnRelease) {
  Toy t("SceneA1");
  EXPECT_EQ(t.ring_picture(), "") << "no ring before a press";
  t.h.press(t.named("LockButton"));
  t.h.step(kHoldFrames / 2);
  EXPECT_EQ(t.ring_picture(), "HoldRing7") << "half way: the first step and six twelfths";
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
    t.through_gate("LockButton");
    ASSERT_TRUE(parent::settings(t.h.world()).locked);
    const std::vector<host::Object> held = t.held_buttons();
    // A keyboard screen, the songs and the lessons lead only home; it (and a language toggle) are held.
    EXPECT_GE(held.size(), scene == "SceneA1" || scene == "Scene2" ? 2U : scene == "SceneL1" ? 1U : 5U);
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
  t.through_gate("LockButton");
  t.h.clear_sounds();
  t.h.tap(t.h->find_by_tag("Key_C3"));
  EXPECT_EQ(t.h.clips_started(), std::vector<std::string>{"piano/C3"});
  t.h.tap(t.named("EffectTray"));
  EXPECT_TRUE(t.h.press(t.named("ButtonA02"))) << "the effect choice";
  t.h.release();

  t.through_gate("LockButton");  // unlocked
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
  t.through_gate("LockButton");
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
  t.through_gate("LockButton");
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
  for (const Step& s : {Step{"Volume50", 0.25F}, Step{"Volume10", 0.05F}, Step{"Volume70", 0.35F},
                        Step{"Volume20", 0.1F}, Step{"Volume100", 0.5F}, Step{"Volume35", 0.175F}}) {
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

// While locked the panel opens only through the gate: the hold alone, or the hold and a wrong number,
// leave it shut and the volume as it was.
TEST(ParentPanel, WhileLockedItOpensOnlyThroughTheGate) {
  Toy t("SceneA1");
  t.through_gate("LockButton");
  ASSERT_TRUE(t.locked());
  t.hold(t.named("ParentButton"), kHoldFrames);
  EXPECT_FALSE(t.named("ParentPanel")) << "the hold alone";
  ASSERT_TRUE(t.gate_open());
  const std::vector<int> asked = t.asked_digits();
  int wrong = 1;
  while (wrong == asked[0]) ++wrong;
  t.h.tap(t.target_showing(wrong));
  EXPECT_FALSE(t.gate_open());
  EXPECT_FALSE(t.named("ParentPanel")) << "a wrong number";

  t.through_gate("ParentButton");
  ASSERT_TRUE(t.named("ParentPanel"));
  t.h.tap(t.named("Volume50"));
  EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.25F);
  t.h.tap(t.named("ParentClose"));
  EXPECT_FALSE(t.named("ParentPanel"));
  EXPECT_TRUE(t.locked()) << "the panel leaves the lock on";
}

// What a front end restores from its own storage: a step outside the six reads as the loudest.
TEST(ParentPanel, AStepOutsideTheCapsFallsBackToTheDefault) {
  Toy t("SceneA1");
  for (const int step : {-1, 6, 1000}) {
    parent::set_volume_step(t.h.world(), 2);
    parent::set_volume_step(t.h.world(), step);
    t.h.step();
    EXPECT_EQ(parent::settings(t.h.world()).volume_step, 0) << step;
    EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.5F) << step;
  }
}

// The cap's six steps, measured at the mixer's output: the same key played at each, its level against the
// loudest in dB (100, 70, 50, 35, 20 and 10 % of the amplitude).
TEST(ParentPanel, TheCapStepsReachMinusTwentyDecibelsAtTheMixerOutput) {
  Toy t("SceneA1");
  t.hold(t.named("ParentButton"), kHoldFrames);
  ASSERT_TRUE(t.named("ParentPanel"));
  t.h.capture_audio(true);
  const auto level = [&](const char* button) {
    t.h.tap(t.named(button));
    t.h.step(10);  // the master gain glides to the new step
    const std::size_t from = t.h.captured_audio().size();
    t.h.tap(t.h->find_by_tag("Key_A3"));
    t.h.step(10);
    const std::vector<float>& out = t.h.captured_audio();
    double sum = 0;
    for (std::size_t i = from; i < out.size(); ++i) sum += static_cast<double>(out[i]) * out[i];
    t.h.step(30);  // the tone ends
    return std::sqrt(sum / static_cast<double>(out.size() - from));
  };
  const double loudest = level("Volume100");
  ASSERT_GT(loudest, 0.01);
  const struct {
    const char* button;
    double db;
  } steps[] = {{"Volume70", -3.10},  {"Volume50", -6.02},  {"Volume35", -9.12},
               {"Volume20", -13.98}, {"Volume10", -20.00}, {"Volume100", 0.0}};
  for (const auto& s : steps) {
    const double rms = level(s.button);
    const double db = 20 * std::log10(rms / loudest);
    EXPECT_NEAR(db, s.db, 0.1) << s.button;
    // The measured figures, for a report (--gtest_output=xml:FILE): against the loudest, and the key's RMS.
    char figure[48];
    std::snprintf(figure, sizeof figure, "%.2f dB, RMS %.2f dBFS", db, 20 * std::log10(rms));
    RecordProperty(s.button, figure);
  }
}

// The play time a parent sets: the toy plays until it runs out, then the sound fades over 2 s and stops,
// the rest picture covers the screen and takes every touch, and only the gate ends the rest.
TEST(PlayTime, WhenTheTimeRunsOutTheToyRestsUntilAGrownUpPassesTheGate) {
  Toy t("Scene2");
  t.hold(t.named("ParentButton"), kHoldFrames);
  t.h.tap(t.named("Time10"));
  EXPECT_EQ(t.named("Time10").get<host::Image>()->picture->name, "PillOn");
  t.h.tap(t.named("ParentClose"));
  t.wait(10 * 60 - 1.0);
  EXPECT_FALSE(t.named("RestScreen")) << "still playing at 9:59";
  t.h.tap(t.h->find_by_tag("ButE01"));  // a song, longer than the fade
  t.h.step_seconds(0.95);
  ASSERT_TRUE(t.named("RestScreen")) << "resting at 10:00";
  EXPECT_EQ(t.named("RestPicture").get<host::Image>()->picture->name, "TimeToRest");
  t.h.step_seconds(1.0);
  EXPECT_NEAR(t.h->audio().mixer().master_gain(), 0.25F, 0.05F) << "half way through the fade";
  t.h.capture_audio(true);
  t.h.step_seconds(1.1);
  EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.0F);
  t.h.step(2);
  const std::size_t from = t.h.captured_audio().size();
  t.h.step(5);
  const std::vector<float>& out = t.h.captured_audio();
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), [](float v) {
    return v == 0;
  })) << "silent after the fade";

  // Keys, buttons, the lock and the panel are all under the rest picture.
  t.h.clear_sounds();
  for (const char* name : {"ButE02", "ONTitle", "LockButton", "ParentButton"}) {
    const host::Object o = t.h->find_by_tag(name) ? t.h->find_by_tag(name) : t.named(name);
    ASSERT_TRUE(o) << name;
    t.hold(o, kHoldFrames);
  }
  EXPECT_TRUE(t.h.clips_started().empty());
  EXPECT_FALSE(t.named("ParentPanel"));
  EXPECT_FALSE(t.gate_open());
  EXPECT_EQ(t.h->scene_name(), "Scene2");
  t.h->load_scene("SceneA1");  // the rest outlasts a scene change
  t.h.step(2);
  EXPECT_TRUE(t.named("RestScreen"));

  t.hold(t.named("RestButton"), kHoldFrames - 1);
  EXPECT_FALSE(t.gate_open()) << "a shorter hold";
  t.through_gate("RestButton");
  EXPECT_FALSE(t.named("RestScreen"));
  t.h.step(2);
  EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.5F);
  t.h.clear_sounds();
  t.h.tap(t.h->find_by_tag("Key_C3"));
  EXPECT_EQ(t.h.clips_started(), std::vector<std::string>{"piano/C3"});
  t.wait(10 * 60 - 5.0);
  EXPECT_FALSE(t.named("RestScreen")) << "a new 10 minutes from the end of the rest";
  t.wait(6.0);
  EXPECT_TRUE(t.named("RestScreen"));
}

// Each limit runs its minutes from the moment it is chosen; with none the toy never rests (an hour here).
// One case a test, so that CTest plays them side by side (each renders its minutes of sound).
struct Limit {
  const char* button;
  double minutes;  // 0: none
};
class PlayLimits : public ::testing::TestWithParam<Limit> {};

TEST_P(PlayLimits, EachRunsItsMinutesAndNoneNeverRests) {
  const Limit c = GetParam();
  Toy t("SceneA1");
  t.hold(t.named("ParentButton"), kHoldFrames);
  t.h.tap(t.named("Time30"));
  t.wait(60);
  t.h.tap(t.named(c.button));  // a new choice counts from now
  const double limit = c.minutes > 0 ? c.minutes * 60 : 60 * 60;
  t.wait(limit - 0.5);
  EXPECT_FALSE(t.named("RestScreen"));
  t.wait(1.0);
  EXPECT_EQ(static_cast<bool>(t.named("RestScreen")), c.minutes > 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, PlayLimits,
                         ::testing::Values(Limit{"Time10", 10}, Limit{"Time20", 20}, Limit{"Time30", 30},
                                           Limit{"TimeOff", 0}),
                         [](const ::testing::TestParamInfo<Limit>& info) {
                           return std::string(info.param.button);
                         });

// What a front end restores from its own storage: a limit outside the four reads as none.
TEST(PlayTime, ALimitOutsideTheStepsReadsAsNone) {
  Toy t("SceneA1");
  for (const int step : {-1, 4, 99}) {
    parent::set_play_limit_step(t.h.world(), 2);
    parent::set_play_limit_step(t.h.world(), step);
    EXPECT_EQ(parent::settings(t.h.world()).play_limit_step, 0) << step;
  }
}

// What a front end kept from an earlier run: the play time goes on from where it stood, and a rest goes on
// at once, silent from its first frame, until a grown-up passes the gate.
TEST(PlayTime, AKeptPlayTimeAndAKeptRestGoOnInTheNextRun) {
  {
    Toy t("SceneA1");
    parent::set_play_limit_step(t.h.world(), 1);  // 10 minutes
    parent::restore_play_clock(t.h.world(), 9 * 60 + 50, false);
    t.wait(9.0);
    EXPECT_FALSE(t.named("RestScreen")) << "9:59 played";
    t.wait(1.5);
    EXPECT_TRUE(t.named("RestScreen")) << "10:00 played: the kept 9:50 counted";
  }
  {
    Toy t("Scene2");
    parent::set_play_limit_step(t.h.world(), 2);
    parent::restore_play_clock(t.h.world(), 20 * 60, true);
    t.h.step();
    EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.0F) << "no fade to replay";
    ASSERT_TRUE(t.named("RestScreen"));
    t.h.clear_sounds();
    t.h.tap(t.h->find_by_tag("ButE01"));
    EXPECT_TRUE(t.h.clips_started().empty()) << "the rest takes every touch";
    t.wait(60);
    EXPECT_TRUE(t.named("RestScreen")) << "time alone does not end a kept rest";
    t.through_gate("RestButton");
    EXPECT_FALSE(t.named("RestScreen"));
    t.h.step(2);
    EXPECT_FLOAT_EQ(t.h->audio().mixer().master_gain(), 0.5F);
    EXPECT_LT(parent::play_clock(t.h.world()).played, 0.5) << "the time starts again after the gate";
  }
}

// A kept time that cannot be a play time reads as none played.
TEST(PlayTime, AKeptTimeThatCannotBeOneReadsAsNone) {
  Toy t("SceneA1");
  parent::set_play_limit_step(t.h.world(), 1);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const double played : {-5.0, std::nan(""), kInf, -kInf}) {
    parent::restore_play_clock(t.h.world(), played, false);
    EXPECT_EQ(parent::play_clock(t.h.world()).played, 0) << played;
    EXPECT_FALSE(parent::play_clock(t.h.world()).resting);
  }
  parent::restore_play_clock(t.h.world(), 61.5, false);
  EXPECT_EQ(parent::play_clock(t.h.world()).played, 61.5);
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
