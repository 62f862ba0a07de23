/*
 * Presses the effect buttons and the lesson menu of a headless star-lesson scene and checks what
 * is left behind: lit buttons, the generator's BulletType, the keeper's StaerCount and the stars
 * under the canvas. Each test builds its own Menu, which steps one frame before the first press. A
 * press changes counters and pictures at once, but a cancelled star leaves only in its next frame
 * step, so the choice between press, tap and step decides what a check can see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "lessons/reward_star.h"
#include "tests/support/lesson_scene.h"

namespace {

using starkeys_test::picture_name;

struct Menu {
  explicit Menu(bool menu_once = false) {
    s = starkeys_test::build_star_lesson_scene(h.world(), menu_once);
    h.step();
  }
  // The order is fixed: effect buttons, then twinkle, then birthday. selected() keeps it, so a
  // test that expects two lit buttons must list them in this order.
  std::vector<host::Object> radio() const {
    std::vector<host::Object> all(s.effect_buttons.begin(), s.effect_buttons.end());
    all.push_back(s.twinkle_button);
    all.push_back(s.birthday_button);
    return all;
  }
  // Names of the buttons that look selected.
  std::vector<std::string> selected() const {
    std::vector<std::string> out;
    for (const host::Object& b : radio()) {
      // A button is lit when its picture carries its own name plus "on", as ButtonA03 showing
      // ButtonA03on.
      if (picture_name(b) == b.name() + "on") {
        out.push_back(b.name());
      }
    }
    return out;
  }
  template <class Star>
  int count() const {
    int n = 0;
    for (const host::Object& child : s.kb.canvas.children()) {
      n += child.get<Star>() != nullptr ? 1 : 0;
    }
    return n;
  }
  // The twinkle song mixes three star types, so its stars are a sum; the birthday song uses HpbA
  // alone and is counted apart.
  int twinkle_stars() const { return count<StarA>() + count<StarB>() + count<StarC>(); }
  std::int32_t kind() const { return s.kb.generator->BulletType; }

  // Declared before the scene handles, so the host is built first and destroyed after them.
  host::HeadlessHost h;
  starkeys_test::StarLessonScene s;
};

TEST(EffectButtons, BehaveLikeRadioButtons) {
  Menu m;
  struct Press {
    const char* button;
    std::int32_t kind;
  };
  // Each press selects its own kind and turns the previous button back; pressing the selected
  // one changes nothing.
  const std::vector<Press> presses = {{"ButtonA01", 1},  {"ButtonA03", 3},  {"ButtonA03", 3},
                                      {"ButtonA00", 0},  {"ButtonB01", 11}, {"ButtonA04", 4},
                                      {"ButtonB01", 11}, {"ButtonA02", 2},  {"ButtonB02", 12}};
  EXPECT_EQ(m.selected(), std::vector<std::string>{"ButtonA00"});
  for (const Press& p : presses) {
    SCOPED_TRACE(p.button);
    m.h.tap(m.h->find_by_name(p.button));
    EXPECT_EQ(m.kind(), p.kind);
    EXPECT_EQ(m.selected(), std::vector<std::string>{p.button});
  }
}

TEST(EffectButtons, LeavingTheTwinkleLessonCancelsItsStar) {
  Menu m;
  m.h.tap(m.s.twinkle_button);
  ASSERT_EQ(m.twinkle_stars(), 1);
  // A press without a release lets the cleared count and the still present star be seen together.
  m.h.press(m.s.effect_buttons[2]);
  EXPECT_EQ(m.kind(), 2);
  EXPECT_EQ(m.s.keeper->StaerCount, 0);
  EXPECT_EQ(m.selected(), std::vector<std::string>{"ButtonA02"});
  EXPECT_EQ(m.twinkle_stars(), 1) << "the star goes in its next frame step";
  m.h.step();
  EXPECT_EQ(m.twinkle_stars(), 0);
}

// Here the count stays at 1, and an unhit star leaves on a count of 0, so the HpbA star is still
// there after the tap.
TEST(EffectButtons, AnEffectButtonLeavesTheBirthdayStarHanging) {
  Menu m;
  m.h.tap(m.s.birthday_button);
  m.h.tap(m.s.effect_buttons[0]);
  EXPECT_EQ(m.kind(), 0);
  EXPECT_EQ(m.count<HpbA>(), 1);
  EXPECT_EQ(m.s.keeper->StaerCount, 1);
}

TEST(EffectButtons, SwitchingFromTwinkleToBirthdayRunsTheNewLessonAndRemovesTheOldStar) {
  Menu m;
  m.h.tap(m.s.twinkle_button);
  // Play the first note of the twinkle lesson so its second star is up.
  m.h.tap(m.s.kb.key("C3"));
  // Forty frames cover the bubble's flight and the 18 turning frames of the first StarA.
  m.h.step(40);
  ASSERT_EQ(m.s.keeper->StaerCount, 2);
  ASSERT_EQ(m.twinkle_stars(), 1);

  m.h.tap(m.s.birthday_button);
  EXPECT_EQ(m.kind(), 12);
  EXPECT_EQ(m.selected(), std::vector<std::string>{"ButtonB02"});
  EXPECT_EQ(m.twinkle_stars(), 0);
  ASSERT_EQ(m.count<HpbA>(), 1);
  EXPECT_EQ(m.s.keeper->StaerCount, 1);

  // The new lesson runs: its first note (G2) brings the second star above A2.
  m.h.tap(m.s.kb.key("G2"));
  // An HpbA star turns for 38 frames, so this wait is longer than the twinkle one.
  m.h.step(60);
  EXPECT_EQ(m.s.keeper->StaerCount, 2);
  ASSERT_EQ(m.count<HpbA>(), 1);
  for (const host::Object& child : m.s.kb.canvas.children()) {
    if (child.get<HpbA>() != nullptr) {
      // -6.1 is the column of A2. The first star hung over G2 at -7.4, so this must be the second.
      EXPECT_NEAR(child.position().x, -6.1F, 1e-4);
    }
  }
}

TEST(EffectButtons, SwitchingFromBirthdayToTwinkleRemovesTheBirthdayStar) {
  Menu m;
  m.h.tap(m.s.birthday_button);
  m.h.tap(m.s.twinkle_button);
  EXPECT_EQ(m.count<HpbA>(), 0);
  EXPECT_EQ(m.count<StarA>(), 1);
  EXPECT_EQ(m.s.keeper->StaerCount, 1);
  // No handler knows the birthday button's object, so it keeps its lit look.
  EXPECT_EQ(m.selected(), (std::vector<std::string>{"ButtonB01", "ButtonB02"}));
}

TEST(EffectButtons, SameStarLessonAgainRestartsTheCountButKeepsTheStar) {
  Menu m;
  m.h.tap(m.s.twinkle_button);
  // Moved to 5 by hand so that the return to 1 is visible. The star total of one then shows that
  // the second press added no further star.
  m.s.keeper->StaerCount = 5;
  m.h.tap(m.s.twinkle_button);
  EXPECT_EQ(m.s.keeper->StaerCount, 1);
  EXPECT_EQ(m.twinkle_stars(), 1);
  EXPECT_EQ(m.selected(), std::vector<std::string>{"ButtonB01"});
}

TEST(LessonMenu, FirstPressClosesSecondOpensAndCancels) {
  Menu m;
  // Set away from 0 so that the reset by the first press can be seen.
  m.s.kb.generator->BulletType = 3;
  ASSERT_TRUE(m.s.menu.active_self());
  m.h.tap(m.s.menu_button);
  EXPECT_FALSE(m.s.menu.active_self());
  EXPECT_EQ(m.kind(), 0);
  EXPECT_EQ(m.s.kb.generator->PanelA, 0);

  m.h.tap(m.s.twinkle_button);
  // Panel and title are filled by hand, giving the opening press something to hide and to clear.
  m.s.panel.set_active(true);
  m.s.title->text = "キラキラ星";
  m.h.press(m.s.menu_button);
  EXPECT_TRUE(m.s.menu.active_self());
  EXPECT_FALSE(m.s.panel.active_self());
  EXPECT_EQ(m.s.keeper->StaerCount, 0);
  EXPECT_EQ(m.kind(), 0);
  EXPECT_EQ(m.s.kb.generator->PanelA, 1);
  EXPECT_EQ(m.s.title->text, "");
  // The star reads the count of 0 in this frame and goes.
  m.h.step();
  EXPECT_EQ(m.twinkle_stars(), 0);
}

TEST(LessonMenu, SongButtonClosesTheMenuAndStartsTheLessonWithItsTitle) {
  for (const bool birthday : {true, false}) {
    SCOPED_TRACE(birthday ? "birthday" : "twinkle");
    Menu m;
    m.s.panel.set_active(true);  // a congratulation still showing: only opening the menu hides it
    const host::Object button = birthday ? m.s.menu_birthday : m.s.menu_twinkle;
    m.h.tap(button);
    EXPECT_FALSE(m.s.menu.active_self());
    EXPECT_EQ(m.kind(), birthday ? 12 : 11);
    EXPECT_EQ(m.s.kb.generator->PanelA, 0);
    EXPECT_EQ(m.s.keeper->StaerCount, 1);
    EXPECT_EQ(m.count<HpbA>(), birthday ? 1 : 0);
    EXPECT_EQ(m.twinkle_stars(), birthday ? 0 : 1);
    EXPECT_EQ(m.s.title->text, birthday ? "ハッピーバースデイ" : "キラキラ星");
    // An object handle tests false once its object is destroyed.
    EXPECT_TRUE(button) << "not a one-time button";
    EXPECT_TRUE(m.s.panel.active_self());
  }
}

TEST(LessonMenu, OneTimeSongButtonRemovesItselfAndStillStartsTheLesson) {
  Menu m(true);
  m.h.press(m.s.menu_twinkle);
  EXPECT_TRUE(m.s.menu_twinkle) << "gone at the end of the frame";
  EXPECT_EQ(m.s.keeper->StaerCount, 1);
  EXPECT_EQ(m.twinkle_stars(), 1);
  EXPECT_EQ(m.s.title->text, "キラキラ星");
  m.h.step();
  // The finger lifts after its button has gone; this must neither end the lesson nor start a
  // second star.
  m.h.release();
  EXPECT_FALSE(m.s.menu_twinkle);
  EXPECT_EQ(m.twinkle_stars(), 1);
}

}  // namespace
