#include "design/scenes/button_tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/take_shelf.h"
#include "lessons/lesson_maneger.h"
#include "tests/support/keyboard_scene.h"

// The effect buttons of a keyboard screen lie on a tray behind one big button: out of reach while it is
// closed, big and working while it is open, and the tray closes and shows the choice once one is pressed.

namespace {

using starkeys_test::picture_name;

struct Toy {
  host::HeadlessHost h;
  explicit Toy(const std::string& scene) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  void tap(std::string_view name) {
    const host::Object o = named(name);
    ASSERT_TRUE(o) << name;
    h.tap(o);
  }
  bool open() { return static_cast<bool>(named("EffectTrayBoard")); }
  int effect_kind() { return h->find_component<BulleteGenerator>()->BulletType; }
};

host::Vec2 centre(host::Object o) {
  const host::Vec3 p = o.world_transform().apply({0, 0, 0});
  return {p.x, p.y};
}

struct Screen {
  const char* scene;
  std::vector<const char*> on_tray;
};
const Screen kScreens[] = {
    {"SceneA1",
     {"ButtonA00", "ButtonA01", "ButtonA02", "ButtonA03", "ButtonA04", "ButtonB01", "ButtonB02Down"}},
    {"SceneA2",
     {"ButtonA00", "ButtonA01", "ButtonA02", "ButtonA03", "ButtonA04", "ButtonB01", "ButtonB02Down"}},
    {"SceneA3",
     {"ButtonA00", "ButtonA01", "ButtonA02", "ButtonA03", "ButtonA04", "ButtonB01", "ButtonB02Down"}},
    {"SceneA4",
     {"ButtonA00", "ButtonA01", "ButtonA02", "ButtonA03", "ButtonA04", "ButtonB01", "ButtonB02Down",
      "Aoto_kira"}},
};

// Closed, no press reaches a button of the tray where it lies when open; open, each is what a press at its
// place hits.
TEST(EffectTray, ItsButtonsAreReachableOnlyWhileItIsOpen) {
  for (const Screen& s : kScreens) {
    Toy t(s.scene);
    EXPECT_FALSE(t.open()) << s.scene << ": the tray starts closed";
    for (const char* name : s.on_tray) {
      EXPECT_FALSE(t.named(name)) << s.scene << " " << name << " is out of reach while closed";
    }
    t.tap("EffectTray");
    ASSERT_TRUE(t.open()) << s.scene;
    std::vector<host::Vec2> places;
    for (const char* name : s.on_tray) {
      const host::Object b = t.named(name);
      ASSERT_TRUE(b) << s.scene << " " << name;
      places.push_back(centre(b));
      EXPECT_EQ(t.h->press_target(places.back()), b) << s.scene << " " << name;
    }
    t.tap("EffectTray");  // the tray's button closes it again
    EXPECT_FALSE(t.open()) << s.scene;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const host::Object hit = t.h->press_target(places[i]);
      EXPECT_NE(hit.name(), s.on_tray[i]) << s.scene;
      EXPECT_NE(hit.name(), "EffectTrayBoard") << s.scene;
    }
  }
}

// A choice acts as it did on the screen (the kind changes, the previous choice's button turns back), then
// the tray closes and its button shows the chosen button's picture.
TEST(EffectTray, AChoiceActsClosesTheTrayAndShowsOnItsButton) {
  struct Case {
    const char* button;
    int kind;
    const char* shown;
  };
  Toy t("SceneA1");
  EXPECT_EQ(picture_name(t.named("EffectTray")), "ButtonA00Ato") << "no effect, as a fresh screen throws";
  for (const Case c : {Case{"ButtonA03", 3, "ButtonA03Ato"}, Case{"ButtonA01", 1, "ButtonA01Ato"},
                       Case{"ButtonA00", 0, "ButtonA00Ato"}}) {
    t.tap("EffectTray");
    const char* before = t.effect_kind() == 3 ? "ButtonA03" : nullptr;
    t.tap(c.button);
    EXPECT_EQ(t.effect_kind(), c.kind) << c.button;
    EXPECT_FALSE(t.open()) << c.button;
    EXPECT_EQ(picture_name(t.named("EffectTray")), c.shown);
    t.tap("EffectTray");
    EXPECT_EQ(picture_name(t.named(c.button)), c.shown) << "the chosen button is on";
    if (before != nullptr) {
      EXPECT_EQ(picture_name(t.named(before)), "ButtonA03Mae") << "the previous choice turned back";
    }
    t.tap("EffectTray");
  }
  // A star lesson starts from the tray too.
  t.tap("EffectTray");
  t.tap("ButtonB01");
  EXPECT_EQ(t.h->find_component<LessonManeger>()->StaerCount, 1);
  EXPECT_TRUE(t.named("StarA"));
  EXPECT_FALSE(t.open());
  EXPECT_EQ(picture_name(t.named("EffectTray")), "ButtonB01Ato");
}

// A press on the board between its buttons closes it and chooses nothing.
TEST(EffectTray, ThePlainBoardClosesWithoutAChoice) {
  Toy t("SceneA3");
  t.tap("EffectTray");
  const host::Object board = t.named("EffectTrayBoard");
  const host::Object first = t.named("ButtonA00");
  const host::Object second = t.named("ButtonA01");
  ASSERT_TRUE(board && first && second);
  const host::Vec2 a = centre(first);
  const host::Vec2 b = centre(second);
  const host::Vec2 between{(a.x + b.x) / 2, a.y};
  ASSERT_EQ(t.h->press_target(between), board);
  t.h.press_at(between);
  t.h.release();
  t.h.step();
  EXPECT_FALSE(t.open());
  EXPECT_EQ(t.effect_kind(), 0);
}

// The auto-play tune plays on after the tray it was started from closes; the tray keeps showing the effect.
TEST(EffectTray, AutoPlayPlaysOnAfterTheTrayCloses) {
  Toy t("SceneA4");
  t.tap("EffectTray");
  const std::size_t before = t.h.sounds().size();
  t.tap("Aoto_kira");
  EXPECT_FALSE(t.open());
  t.h.step(240);
  int notes = 0;
  for (std::size_t i = before; i < t.h.sounds().size(); ++i) {
    const host::SoundEvent& e = t.h.sounds()[i];
    notes += e.kind == host::SoundEvent::Kind::Play && e.source == "SoundManager" ? 1 : 0;
  }
  EXPECT_GE(notes, 4) << "the tune's notes";
  EXPECT_EQ(picture_name(t.named("EffectTray")), "ButtonA00Ato");
}

// The tune shelf opens in the same band: opening one closes the other.
TEST(EffectTray, TheTrayAndTheTuneShelfNeverShowTogether) {
  Toy t("SceneA2");
  t.tap("TakeRecord");
  t.h.press_at({0, -4.5F});
  t.h.step(3);
  t.h.release();
  t.h.step(2);
  t.tap("TakeRecord");
  auto* shelf = t.h->find_component<TakeShelf>();
  ASSERT_NE(shelf, nullptr);

  t.tap("TakeShelf");
  ASSERT_TRUE(shelf->is_open());
  t.tap("EffectTray");
  EXPECT_TRUE(t.open());
  EXPECT_FALSE(shelf->is_open()) << "the tray closed the shelf";
  t.tap("TakeShelf");
  t.h.step();
  EXPECT_TRUE(shelf->is_open());
  EXPECT_FALSE(t.open()) << "the shelf closed the tray";
}

}  // namespace
