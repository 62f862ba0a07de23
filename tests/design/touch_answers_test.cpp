#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "shell/parent_settings.h"

// What a child sees and hears for a touch, besides what the touched thing does: a button the child lock
// holds wiggles and sounds softly without acting, a drum pad lights up and sends a ripple (its light rising
// at most three times a second), a held key wears its rim until the last finger lifts.

namespace {

struct Toy {
  host::HeadlessHost h;
  explicit Toy(const std::string& scene) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  int started(std::string_view clip, std::string_view source = {}) {
    int n = 0;
    for (const std::string& c : h.clips_started(source)) {
      n += c == clip ? 1 : 0;
    }
    return n;
  }
};

float turn_degrees(host::Object o) { return std::fabs(o.local_rotation().z_degrees()); }

// Locked: the press does not act, the button swings and comes to rest, and the soft sound plays on it.
// Unlocked: the same press acts, with neither.
TEST(TouchAnswers, ALockedButtonWigglesAndSoundsSoftlyWithoutActing) {
  struct Case {
    const char* scene;
    const char* button;
    const char* leads_to;
  };
  for (const Case c : {Case{"SceneA1", "ONTitle", "TitleScene"}, Case{"TitleScene", "ONSceneA4", "SceneA4"},
                       Case{"DDramu", "ONTitle", "TitleScene"}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    {
      Toy toy(c.scene);
      parent::set_locked(toy.h.world(), true);
      toy.h.step();
      const host::Object b = toy.named(c.button);
      ASSERT_TRUE(b);
      toy.h.clear_sounds();
      toy.h.press(b);
      toy.h.step(4);
      EXPECT_GT(turn_degrees(b), 2.0F) << "it swings";
      EXPECT_EQ(toy.started("nudge", c.button), 1) << "its soft sound";
      toy.h.release();
      toy.h.step(30);
      EXPECT_EQ(toy.h->scene_name(), c.scene) << "the press did not act";
      EXPECT_LT(turn_degrees(b), 1e-3F) << "and it comes to rest";
    }
    {
      Toy toy(c.scene);
      toy.h.clear_sounds();
      toy.h.tap(toy.named(c.button));
      toy.h.step(2);
      EXPECT_EQ(toy.started("nudge"), 0);
      EXPECT_EQ(toy.h->scene_name(), c.leads_to);
    }
  }
}

// The language buttons and toggles the lock holds answer the same way.
TEST(TouchAnswers, EveryButtonTheLockHoldsAnswers) {
  Toy toy("TitleScene");
  parent::set_locked(toy.h.world(), true);
  toy.h.step();
  for (const char* name : {"English_Lang", "Japanese_Lang", "TitleLangBut", "ONSceneB1"}) {
    host::Object b = toy.named(name);
    if (!b) {
      b = toy.h->find_by_tag(name);
    }
    ASSERT_TRUE(b) << name;
    toy.h.clear_sounds();
    toy.h.tap(b);
    EXPECT_EQ(toy.started("nudge"), 1) << name;
    EXPECT_GT(turn_degrees(b), 1.0F) << name;
    toy.h.step(30);
  }
}

// A pad's light shows as it sounds and fades within a third of a second; its ripple spreads wider and
// fades; neither takes a press (a second hit on the pad still sounds).
TEST(TouchAnswers, ADrumPadLightsUpAndRipplesAsItSounds) {
  Toy toy("DDramu");
  const host::Object pad = toy.named("dromsTauch");
  ASSERT_TRUE(pad);
  host::Object light;
  host::Object ripple;
  for (const host::Object c : pad.children()) {
    light = c.name().rfind("DrumFlash", 0) == 0 ? c : light;
    ripple = c.name().rfind("DrumRipple", 0) == 0 ? c : ripple;
  }
  ASSERT_TRUE(light && ripple);
  EXPECT_FALSE(light.active_self());
  EXPECT_FALSE(ripple.active_self());

  toy.h.clear_sounds();
  toy.h.press(pad);
  EXPECT_TRUE(light.active_self()) << "lit at the touch itself";
  EXPECT_GT(light.get<host::Image>()->color.a, 0.9F);
  EXPECT_EQ(toy.started("Cymbal1"), 1);
  toy.h.step(3);
  const float early = ripple.local_scale().x;
  toy.h.step(5);
  EXPECT_GT(ripple.local_scale().x, early) << "the ripple spreads";
  EXPECT_LT(light.get<host::Image>()->color.a, 0.5F) << "the light fades";
  toy.h.release();
  toy.h.step(10);
  EXPECT_FALSE(light.active_self());
  EXPECT_FALSE(ripple.active_self());
  toy.h.tap(pad);
  EXPECT_EQ(toy.started("Cymbal1"), 2);
}

// Drumming ten hits a second for three seconds: every hit sounds and ripples, but the light goes on at most
// three times in any second.
TEST(TouchAnswers, APadNeverFlashesMoreThanThreeTimesASecond) {
  Toy toy("DDramu");
  const host::Object pad = toy.named("dromsTauch.5");
  ASSERT_TRUE(pad);
  host::Object light;
  for (const host::Object c : pad.children()) {
    light = c.name().rfind("DrumFlash", 0) == 0 ? c : light;
  }
  ASSERT_TRUE(light);
  toy.h.clear_sounds();
  std::vector<int> ons;  // frames at which the light went on
  bool was = false;
  for (int frame = 0; frame < 90; ++frame) {
    if (frame % 3 == 0) {
      toy.h.press(pad);
    }
    const bool lit = light.active_self();
    if (lit && !was) {
      ons.push_back(frame);
    }
    was = lit;
    toy.h.step();
    if (frame % 3 == 0) {
      toy.h.release();
    }
  }
  EXPECT_EQ(toy.started("LowTam"), 30);
  ASSERT_GE(ons.size(), 3U) << "the light still answers";
  for (std::size_t i = 3; i < ons.size(); ++i) {
    EXPECT_GE(ons[i] - ons[i - 3], 30) << "four rises within one second, from frame " << ons[i - 3];
  }
}

// A held key wears its rim until the last finger on it lifts; two keys of a chord wear it together.
TEST(TouchAnswers, AHeldKeyShowsItIsHeld) {
  for (const char* scene : {"SceneA1", "SceneA2", "SceneT1", "SceneL1"}) {
    SCOPED_TRACE(scene);
    Toy toy(scene);
    const host::Object c3 = toy.named("Key_C3");
    const host::Object g3 = toy.named("Key_G3");
    const host::Object c3_mark = toy.named("Key_C3Held");
    const host::Object g3_mark = toy.named("Key_G3Held");
    ASSERT_TRUE(c3 && g3);
    // Hidden marks are not found by name: look for them under their keys.
    host::Object c3m;
    host::Object g3m;
    for (const host::Object c : c3.children()) {
      c3m = c.name() == "Key_C3Held" ? c : c3m;
    }
    for (const host::Object c : g3.children()) {
      g3m = c.name() == "Key_G3Held" ? c : g3m;
    }
    ASSERT_TRUE(c3m && g3m);
    EXPECT_FALSE(c3_mark) << "hidden at rest";
    EXPECT_FALSE(g3_mark);
    toy.h.press(c3, 0);
    toy.h.press(g3, 1);
    toy.h.step();
    EXPECT_TRUE(c3m.active_self());
    EXPECT_TRUE(g3m.active_self());
    toy.h.release(0);
    toy.h.step();
    EXPECT_FALSE(c3m.active_self());
    EXPECT_TRUE(g3m.active_self()) << "still held";
    toy.h.release(1);
    toy.h.step();
    EXPECT_FALSE(g3m.active_self());
  }
}

}  // namespace
