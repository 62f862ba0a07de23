#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"

// Fingers on the real key lesson screen, held across the mode buttons and a song change: once every
// finger is up no key shows a pressed picture. Overlapping fingers on the easy touch area play each note
// of the song once, in order. Two fingers on one free-play key keep it pressed until the last lifts.

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

const std::vector<std::string> kKeys{"G2",  "G2S", "A2",  "A2S", "B2",  "C3",  "C3S", "D3",
                                     "D3S", "E3",  "F3",  "F3S", "G3",  "G3S", "A3",  "A3S",
                                     "B3",  "C4",  "C4S", "D4",  "D4S", "E4",  "F4"};

std::string picture_of(const host::Object& o) {
  const auto* image = o.get<host::Image>();
  return image != nullptr && image->picture ? image->picture->name : "<none>";
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct LessonScreen {
  host::HeadlessHost h;
  host::Object touch;  // the easy touch area, kept while it is hidden: a press there then hits a key

  LessonScreen() {
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now("SceneL1"));
    h.step();
    h.tap(h->find_by_name("kirakira"));
    touch = h->find_by_name("eazyTauchL01");
    EXPECT_TRUE(touch);
  }

  host::Object key(const std::string& note) { return h->find_by_tag("Key_" + note); }

  std::vector<std::string> pressed_keys() {
    std::vector<std::string> out;
    for (const std::string& note : kKeys) {
      if (ends_with(picture_of(key(note)), "Down")) {
        out.push_back(note);
      }
    }
    return out;
  }

  std::vector<std::string> notes() {
    std::vector<std::string> out;
    for (const std::string& clip : h.clips_started("SoundManager")) {
      out.push_back(clip.substr(clip.find('/') + 1));
    }
    return out;
  }
};

// One finger of a case: "A" and "B" on the touch area, "X" a tap on a button between them.
struct Event {
  char who;
  bool down;
};

// Every order of A's and B's press and release and one button tap X, each finger pressing before it lifts.
std::vector<std::vector<Event>> every_order() {
  std::vector<Event> events{{'A', true}, {'A', false}, {'B', true}, {'B', false}, {'X', true}};
  std::vector<int> order{0, 1, 2, 3, 4};
  std::vector<std::vector<Event>> out;
  do {
    const auto at = [&](int e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
    if (at(0) < at(1) && at(2) < at(3)) {
      std::vector<Event> run;
      for (const int e : order) {
        run.push_back(events[static_cast<std::size_t>(e)]);
      }
      out.push_back(run);
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return out;
}

class HeldAcrossButtons : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HeldAcrossButtons, NoKeyStaysPressedOnceEveryFingerIsUp) {
  const std::vector<std::vector<Event>> orders = every_order();
  ASSERT_EQ(orders.size(), 30U);
  for (const std::vector<Event>& order : orders) {
    LessonScreen s;
    for (int i = 0; i < 4; ++i) {
      s.h.tap(s.touch);  // step 5 (A3): the first key of a song chosen again is another key
    }
    std::string trace;
    for (const Event& e : order) {
      trace += std::string(1, e.who) + (e.who == 'X' ? " " : e.down ? "+ " : "- ");
      const int pointer = e.who == 'A' ? 1 : e.who == 'B' ? 3 : 2;
      if (e.who == 'X') {
        for (const std::string& button : GetParam()) {
          s.h.tap(s.h->find_by_name(button), pointer);
        }
      } else if (e.down) {
        s.h.press(s.touch, pointer);
        s.h.step();
      } else {
        s.h.release(pointer);
        s.h.step();
      }
    }
    s.h.step();
    EXPECT_EQ(s.pressed_keys(), std::vector<std::string>{}) << trace;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldAcrossButtons,
                         ::testing::Values(std::vector<std::string>{"easyLbutdoun"},
                                           std::vector<std::string>{"nomalLbutdoun"},
                                           std::vector<std::string>{"easyLbutdoun", "happy"},
                                           std::vector<std::string>{"nomalLbutdoun", "jin"},
                                           std::vector<std::string>{"easyLbutdoun", "kirakira"}),
                         [](const auto& info) {
                           std::string name;
                           for (const std::string& b : info.param) {
                             name += b;
                           }
                           return name;
                         });

TEST(LessonTouch, TheIssuesFingerHeldAcrossTheEasyButtonLifts) {
  LessonScreen s;
  for (int i = 0; i < 4; ++i) {
    s.h.tap(s.touch);
  }
  s.h.press(s.touch, 1);
  s.h.step();
  s.h.step();
  s.h.tap(s.h->find_by_name("easyLbutdoun"), 2);
  s.h.press(s.touch, 3);
  s.h.step();
  s.h.step();
  s.h.release(1);
  s.h.release(3);
  for (int i = 0; i < 150; ++i) {
    s.h.step();
  }
  EXPECT_EQ(s.pressed_keys(), std::vector<std::string>{});
  EXPECT_EQ(picture_of(s.key("C3")), "C3red") << "step 2 of the new start";
}

TEST(LessonTouch, OverlappingFingersPlayEachNoteOnceInOrder) {
  LessonScreen s;
  // Finger 1 down, finger 2 down, finger 1 up, finger 1 down, finger 2 up, ...: always one finger held.
  s.h.press(s.touch, 1);
  s.h.step();
  int held = 1;
  for (int i = 0; i < 7; ++i) {
    const int other = held == 1 ? 2 : 1;
    s.h.press(s.touch, other);
    s.h.step();
    s.h.release(held);
    s.h.step();
    held = other;
  }
  s.h.release(held);
  s.h.step();
  EXPECT_EQ(s.notes(), (std::vector<std::string>{"C3", "C3", "G3", "G3", "A3", "A3", "G3", "F3"}));
  EXPECT_EQ(s.pressed_keys(), std::vector<std::string>{});
  EXPECT_EQ(picture_of(s.key("F3")), "C3red") << "step 9 lights";
}

TEST(LessonTouch, TwoFingersTogetherPlayTwoStepsAndLiftBothKeys) {
  LessonScreen s;
  s.h.press(s.touch, 1);
  s.h.press(s.touch, 2);
  s.h.step();
  EXPECT_EQ(s.pressed_keys(), std::vector<std::string>{"C3"});
  s.h.release(2);
  s.h.release(1);
  s.h.step();
  s.h.tap(s.touch, 4);
  EXPECT_EQ(s.notes(), (std::vector<std::string>{"C3", "C3", "G3"}));
  EXPECT_EQ(s.pressed_keys(), std::vector<std::string>{});
}

class TwoFingersOnOneKey : public ::testing::TestWithParam<const char*> {};

TEST_P(TwoFingersOnOneKey, TheKeyShowsReleasedOnlyWhenTheLastFingerLifts) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now(GetParam()));
  h.step();
  const host::Object key = h->find_by_tag("Key_D3");
  const std::string idle = picture_of(key);
  for (const int first : {0, 1}) {
    h.press(key, 0);
    h.press(key, 1);
    h.step();
    const std::string pressed = picture_of(key);
    EXPECT_NE(pressed, idle);
    h.release(first);
    h.step();
    EXPECT_EQ(picture_of(key), pressed) << "one finger still holds the key";
    h.release(1 - first);
    h.step();
    EXPECT_EQ(picture_of(key), idle);
  }
}

INSTANTIATE_TEST_SUITE_P(FreePlay, TwoFingersOnOneKey, ::testing::Values("SceneA1", "SceneA2"));

}  // namespace
