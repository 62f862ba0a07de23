/*
 * Plays the star lessons frame by frame in a headless host: a star waits above a key, the bubble
 * from that key hits it, and it spins and gives way to the next star or to the congratulation
 * panel. StarLesson builds the screen and finds the live stars and bubbles under the canvas. The
 * keeper's counter StaerCount links the steps: it is the number of the waiting star, 0 means that
 * the lesson is cancelled, and one past the last note brings the panel. The full walks go through
 * both songs with real key presses, while the later tests set the counter or a star's hitA
 * directly to reach single cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/math.h"
#include "host/ui.h"
#include "keyboard/effects.h"
#include "lessons/reward_star.h"
#include "shell/kept_data.h"
#include "tests/support/lesson_scene.h"

namespace {

using starkeys_test::clip_name;
using starkeys_test::picture_name;

// A star that has been hit takes exactly this color, so the walk compares with it to find the
// frame of the hit.
const host::Color kYellow{1, 1, 0, 1};

// A star-lesson screen, started.
struct StarLesson {
  explicit StarLesson(bool menu_once = false) {
    s = starkeys_test::build_star_lesson_scene(h.world(), menu_once);
    h.step();
  }
  // The live stars under the canvas, with the name of their kind.
  struct Star {
    host::Object object;
    std::string kind;
  };
  // Looks only at direct children of the canvas and skips those without a star component, such as
  // bubbles. A star that is already spinning still counts until it is destroyed.
  std::vector<Star> stars() const {
    std::vector<Star> out;
    for (const host::Object& child : s.kb.canvas.children()) {
      if (child.get<StarA>() != nullptr) {
        out.push_back({child, "StarA"});
      } else if (child.get<StarB>() != nullptr) {
        out.push_back({child, "StarB"});
      } else if (child.get<StarC>() != nullptr) {
        out.push_back({child, "StarC"});
      } else if (child.get<HpbA>() != nullptr) {
        out.push_back({child, "HpbA"});
      }
    }
    return out;
  }
  std::vector<host::Object> bubbles() const {
    std::vector<host::Object> out;
    for (const host::Object& child : s.kb.canvas.children()) {
      if (child.get<SbA>() != nullptr) {
        out.push_back(child);
      }
    }
    return out;
  }
  // Choosing a song sets this value: 11 for Twinkle and 12 for Birthday.
  std::int32_t kind() const { return s.kb.generator->BulletType; }
  std::size_t applause() const { return h.clips_started("Congrats").size(); }

  host::HeadlessHost h;
  starkeys_test::StarLessonScene s;
};

// The x position at which both the star and the bubble of a key must appear. The table covers only
// the nine keys that the two star songs use.
float column(const std::string& key) {
  static const std::vector<std::pair<std::string, float>> columns = {
      {"G2", -7.4F}, {"A2", -6.1F}, {"B2", -5.0F}, {"C3", -3.9F}, {"D3", -2.7F},
      {"E3", -1.6F}, {"F3", -0.5F}, {"G3", 0.6F},  {"A3", 1.8F}};
  for (const auto& [name, x] : columns) {
    if (name == key) {
      return x;
    }
  }
  // ADD_FAILURE marks the test as failed but lets it go on. The fatal macros return without a
  // value, so they can't be used in a function that returns a float.
  ADD_FAILURE() << "no column for " << key;
  return 0;
}

// How one kind of star moves after a hit: each frame it turns by `degrees` about `axis` and shifts
// by `drift`. A StarA turns 18 x 10 = 180 degrees in all.
struct Family {
  host::Vec3 axis;
  float degrees;
  int spins;  // frames with a turn
  // Added to the local position in each spin frame; only StarC has one.
  host::Vec2 drift;
};

// Any name other than the three tested here gets the values of HpbA.
Family family_of(const std::string& kind) {
  if (kind == "StarA") {
    return {{0, 0, 1}, 10, 18, {0, 0}};
  }
  if (kind == "StarB") {
    return {{0, 1, 0}, 10, 18, {0, 0}};
  }
  if (kind == "StarC") {
    return {{0, 0, 1}, 10, 38, {-1.0F, -0.7F}};
  }
  return {{0, 0, 1}, 9, 38, {0, 0}};
}

// Compares what the rotations do to the x and y axes, not the quaternions, since q and -q are the
// same rotation. Two turned axes are enough, because they fix the third.
void expect_turned(const host::Object& star, const Family& f, int spins) {
  const host::Quat want = host::Quat::axis_angle(f.axis, f.degrees * static_cast<float>(spins));
  for (const host::Vec3 v : {host::Vec3{1, 0, 0}, host::Vec3{0, 1, 0}}) {
    const host::Vec3 got = star.local_rotation().rotate(v);
    const host::Vec3 exp = want.rotate(v);
    EXPECT_NEAR(got.x, exp.x, 1e-3);
    EXPECT_NEAR(got.y, exp.y, 1e-3);
    EXPECT_NEAR(got.z, exp.z, 1e-3);
  }
}

struct StarSong {
  const char* name;
  bool from_menu;
  // One entry per note, parallel to `kinds`: keys[i] gives the column of star i + 1 and kinds[i]
  // its component.
  std::vector<std::string> keys;
  std::vector<std::string> kinds;
};

// GoogleTest finds this by argument type and uses it to print the parameter, so it must stay in
// the namespace of StarSong.
void PrintTo(const StarSong& song, std::ostream* out) {
  *out << song.name << (song.from_menu ? " from the menu" : " from its button");
}

std::vector<std::string> split(const char* text) {
  std::vector<std::string> out;
  std::string word;
  // The closing zero is handled like a space before the loop ends, so the last word is kept. Empty
  // words are dropped, so the trailing space in "HpbA HpbA " does no harm: the result has two
  // entries.
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) {
        out.push_back(word);
      }
      word.clear();
      if (*c == '\0') {
        break;
      }
    } else {
      word += *c;
    }
  }
  return out;
}

StarSong twinkle(bool from_menu) {
  // Seven notes make a phrase, and its last star is a StarC. Six phrases give the 42 kinds for the
  // 42 keys, so notes 7, 14 and so on up to 42 are StarC.
  const char* phrase_kinds = "StarA StarB StarA StarB StarA StarB StarC ";
  std::string kinds;
  for (int i = 0; i < 6; ++i) {
    kinds += phrase_kinds;
  }
  return {"Twinkle", from_menu,
          split("C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3 G3 G3 F3 F3 E3 E3 D3 "
                "G3 G3 F3 F3 E3 E3 D3 C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3"),
          split(kinds.c_str())};
}

StarSong birthday(bool from_menu) {
  std::string kinds;
  // One HpbA for each of the 21 keys below; the loop bound must change together with the key list.
  for (int i = 0; i < 21; ++i) {
    kinds += "HpbA ";
  }
  return {"Birthday", from_menu, split("G2 A2 G2 C3 B2 G2 A2 G2 D3 C3 G2 G3 E3 C3 B2 A2 F3 E3 C3 D3 C3"),
          split(kinds.c_str())};
}

class StarLessonWalk : public ::testing::TestWithParam<StarSong> {};

TEST_P(StarLessonWalk, EveryStarIsHitByTheBubbleOfItsKeyToTheEnd) {
  const StarSong& song = GetParam();
  const bool is_twinkle = std::string(song.name) == "Twinkle";
  // The loop below indexes both lists with the same number, so a difference in length must stop
  // the test here.
  ASSERT_EQ(song.keys.size(), song.kinds.size());
  StarLesson t;
  if (song.from_menu) {
    t.h.tap(is_twinkle ? t.s.menu_twinkle : t.s.menu_birthday);
    // The title is checked only on the way through the menu, which must also close after the
    // choice.
    EXPECT_EQ(t.s.title->text, is_twinkle ? "キラキラ星" : "ハッピーバースデイ");
    EXPECT_FALSE(t.s.menu.active_self());
  } else {
    t.h.tap(is_twinkle ? t.s.twinkle_button : t.s.birthday_button);
  }
  EXPECT_EQ(t.kind(), is_twinkle ? 11 : 12);

  for (std::size_t k = 1; k <= song.keys.size(); ++k) {
    SCOPED_TRACE("note " + std::to_string(k));
    const std::string& key = song.keys[k - 1];
    auto stars = t.stars();
    // Exactly one star may wait at a time. Being fatal, the check also guards the front() calls
    // that follow.
    ASSERT_EQ(stars.size(), 1U);
    const host::Object star = stars.front().object;
    EXPECT_EQ(stars.front().kind, song.kinds[k - 1]);
    EXPECT_NEAR(star.position().x, column(key), 1e-4);
    EXPECT_NEAR(star.position().y, 3.0F, 1e-4);
    EXPECT_EQ(t.s.keeper->StaerCount, static_cast<std::int32_t>(k));
    const Family family = family_of(stars.front().kind);
    // Kept from before the hit, because the drift is measured against it after the spin.
    const host::Vec3 start = star.local_position();

    // While it waits, the star blinks.
    const float alpha_before = star.get<host::Image>()->color.a;
    t.h.step();
    EXPECT_NE(star.get<host::Image>()->color.a, alpha_before);

    const std::size_t notes_before = t.h.clips_started("NotePlayer").size();
    // The note sounds on the press. After the release there must be one bubble, in the same column
    // as the star, so that flying upwards brings it to the star.
    t.h.press(t.s.kb.key(key));
    EXPECT_EQ(t.h.clips_started("NotePlayer").size(), notes_before + 1);
    t.h.release();
    auto bubbles = t.bubbles();
    ASSERT_EQ(bubbles.size(), 1U);
    const host::Object bubble = bubbles.front();
    EXPECT_NEAR(bubble.position().x, column(key), 1e-4);

    // The bubble flies up until it touches the star, which turns yellow in that same frame.
    float last_y = bubble.position().y;
    int frames = 0;
    while (star.get<host::Image>()->color != kYellow) {
      // Limits the wait to 39 frames, so a bubble that misses fails the test and does not hang it.
      ASSERT_LT(++frames, 40) << "the bubble never reached the star";
      ASSERT_TRUE(bubble);
      t.h.step();
      // The bubble is destroyed in the frame of the hit, so its position may be read only while
      // the handle is still valid.
      if (bubble) {
        EXPECT_GT(bubble.position().y, last_y);
        last_y = bubble.position().y;
      }
    }
    EXPECT_FALSE(bubble) << "the bubble bursts on the star";
    // The frame of the hit already makes the first turn; the frame counts that follow depend on
    // this.
    expect_turned(star, family, 1);

    // It spins for the family's frames, then the next star (or the panel) takes its place.
    t.h.step(family.spins - 2);
    ASSERT_TRUE(star);
    EXPECT_EQ(t.stars().size(), 1U);
    // One turn at the hit and spins - 2 since then make spins - 1: for a StarA 1 + 16 = 17 turns,
    // or 170 degrees. The single step below makes the last turn, removes the star and moves the
    // lesson on.
    expect_turned(star, family, family.spins - 1);
    const host::Vec3 drifted = star.local_position();
    EXPECT_NEAR(drifted.x - start.x, family.drift.x * static_cast<float>(family.spins - 1), 1e-3);
    EXPECT_NEAR(drifted.y - start.y, family.drift.y * static_cast<float>(family.spins - 1), 1e-3);
    EXPECT_EQ(t.applause(), 0U);
    t.h.step();
    EXPECT_FALSE(star);
  }
  EXPECT_TRUE(t.stars().empty());
  // The counter ends one past the last note, at 43 for Twinkle and 22 for Birthday, and this value
  // is what brings up the panel.
  EXPECT_EQ(t.s.keeper->StaerCount, static_cast<std::int32_t>(song.keys.size() + 1));
  EXPECT_TRUE(t.s.panel.active_self());
  EXPECT_EQ(t.applause(), 1U);
  EXPECT_EQ(picture_name(t.s.panel), "omede" + std::to_string(t.s.omede->R_NO));
  // The finished song's sticker: twinkle is star lesson 1, birthday 2.
  const StickerBook& book = KeptData::of(t.h.world()).stickers();
  ASSERT_EQ(book.stickers().size(), 1U);
  EXPECT_EQ(book.stickers()[0].key(), is_twinkle ? "star-1" : "star-2");
}

INSTANTIATE_TEST_SUITE_P(BothSongsFromBothButtons, StarLessonWalk,
                         ::testing::Values(twinkle(false), birthday(false), twinkle(true), birthday(true)),
                         [](const auto& info) {
                           return std::string(info.param.name) +
                                  (info.param.from_menu ? "FromMenu" : "FromButton");
                         });

// ---- progress keeper ----

struct PlaceCase {
  // Selects the method under test: lsnote() places Twinkle's stars and lsnote1() those of
  // Birthday.
  bool twinkle;
  std::int32_t count;
  const char* kind;  // nullptr: no star
  // Read only when `kind` names a star; the rows without one put 0 here.
  float x;
  bool panel;
};

class PlaceStar : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceStar, CountChoosesStarColumnOrPanel) {
  const PlaceCase& c = GetParam();
  StarLesson t;
  // No song button is tapped, so the counter alone decides what the placing method does.
  t.s.keeper->StaerCount = c.count;
  if (c.twinkle) {
    t.s.keeper->lsnote();
  } else {
    t.s.keeper->lsnote1();
  }
  const auto stars = t.stars();
  if (c.kind == nullptr) {
    EXPECT_TRUE(stars.empty());
  } else {
    ASSERT_EQ(stars.size(), 1U);
    EXPECT_EQ(stars.front().kind, c.kind);
    EXPECT_NEAR(stars.front().object.position().x, c.x, 1e-4);
    EXPECT_NEAR(stars.front().object.position().y, 3.0F, 1e-4);
  }
  EXPECT_EQ(t.s.panel.active_self(), c.panel);
  EXPECT_EQ(t.applause(), c.panel ? 1U : 0U);
}

// The rows sit at the edges of the ranges. Twinkle has stars for 1 to 42 and the panel at 43;
// Birthday has stars for 1 to 21 and the panel at 22. Values outside, such as 0, -1, 44 and 23,
// must bring neither.
INSTANTIATE_TEST_SUITE_P(
    Counts, PlaceStar,
    ::testing::Values(PlaceCase{true, 1, "StarA", -3.9F, false}, PlaceCase{true, 2, "StarB", -3.9F, false},
                      PlaceCase{true, 7, "StarC", 0.6F, false}, PlaceCase{true, 29, "StarA", -3.9F, false},
                      PlaceCase{true, 42, "StarC", -3.9F, false}, PlaceCase{true, 43, nullptr, 0, true},
                      PlaceCase{true, 0, nullptr, 0, false}, PlaceCase{true, 44, nullptr, 0, false},
                      PlaceCase{true, -1, nullptr, 0, false}, PlaceCase{false, 1, "HpbA", -7.4F, false},
                      PlaceCase{false, 12, "HpbA", 0.6F, false}, PlaceCase{false, 21, "HpbA", -3.9F, false},
                      PlaceCase{false, 22, nullptr, 0, true}, PlaceCase{false, 23, nullptr, 0, false}),
    [](const auto& info) {
      // A minus sign is not allowed in a test name, so -1 becomes Twinkle_CountMinus1.
      const std::int32_t count = info.param.count;
      return std::string(info.param.twinkle ? "Twinkle" : "Birthday") + "_Count" +
             (count < 0 ? "Minus" + std::to_string(-count) : std::to_string(count));
    });

TEST(ProgressKeeper, EmptyCanvasOrTemplatePlacesNothing) {
  StarLesson t;
  t.s.keeper->StaerCount = 1;
  // Each call lacks one thing: lsnote1() has a canvas but no star template, and lsnote() has its
  // templates but no canvas. Only the keeper's own reference is cleared, so stars() can still
  // search the scene's canvas.
  t.s.keeper->HpbA = {};
  t.s.keeper->lsnote1();
  t.s.keeper->Canvas = {};
  t.s.keeper->lsnote();
  t.h.step();
  EXPECT_TRUE(t.stars().empty());
}

// ---- congratulation panel ----

TEST(Congratulation, RandomPictureIsOneOfFourAndEveryOneComesUp) {
  StarLesson t;
  EXPECT_FALSE(t.s.panel.active_self()) << "hidden from the first frame";
  EXPECT_EQ(t.s.omede->R_NO, 0);
  std::set<std::int32_t> seen;
  // With an even draw among four pictures, the chance that one is missing after 400 draws is
  // practically zero, so the set comparison below does not fail by chance.
  for (int i = 0; i < 400; ++i) {
    t.s.omede->omede();
    const std::int32_t r = t.s.omede->R_NO;
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    seen.insert(r);
    EXPECT_EQ(picture_name(t.s.panel), "omede" + std::to_string(r));
    EXPECT_EQ(t.s.omede->IMG_kakunou, t.s.panel.get<host::Image>()->picture);
  }
  EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(t.applause(), 400U);
}

TEST(Congratulation, PressOnThePanelApplaudsAgainAndChangesNothingElse) {
  StarLesson t;
  // 43 is one past Twinkle's last note, so lsnote() shows the panel with the first applause. The
  // tap brings the second but draws no new picture.
  t.s.keeper->StaerCount = 43;
  t.s.keeper->lsnote();
  const std::string shown = picture_name(t.s.panel);
  t.h.tap(t.s.panel);
  EXPECT_EQ(t.applause(), 2U);
  EXPECT_EQ(picture_name(t.s.panel), shown);
  EXPECT_TRUE(t.s.panel.active_self());
  EXPECT_EQ(t.s.keeper->panelobject_O, t.s.panel);
}

TEST(Congratulation, PanelWithoutItsTagIsShownButNotFilled) {
  StarLesson t;
  // Showing the panel does not depend on the tag, but filling it does: without the tag
  // panelobject_O stays empty, and there is neither a picture nor applause.
  t.s.panel.set_tag("Untagged");
  t.s.keeper->StaerCount = 22;
  t.s.keeper->lsnote1();
  EXPECT_TRUE(t.s.panel.active_self());
  EXPECT_EQ(picture_name(t.s.panel), "<none>");
  EXPECT_EQ(t.applause(), 0U);
  EXPECT_FALSE(t.s.keeper->panelobject_O);
}

// ---- stars on their own ----

TEST(RewardStar, CancelledLessonRemovesTheStarWithoutAdvancing) {
  StarLesson t;
  t.h.tap(t.s.twinkle_button);
  ASSERT_EQ(t.stars().size(), 1U);
  // A waiting star removes itself in the next frame when it finds 0 here. It must not count up on
  // its way out, or the cancelled lesson would start again.
  t.s.keeper->StaerCount = 0;
  t.h.step();
  EXPECT_TRUE(t.stars().empty());
  EXPECT_EQ(t.s.keeper->StaerCount, 0);
}

TEST(RewardStar, CancelledInTheFrameTheSpinEndsAdvancesFirstAndRestartsTheSong) {
  StarLesson t;
  t.h.tap(t.s.twinkle_button);
  // Setting hitA starts the spin without a bubble, so the frames up to the end of the spin can be
  // counted exactly.
  t.stars().front().object.get<StarA>()->hitA = 1;
  t.h.step(18);  // the first star spins and advances: the second, a StarB, waits
  ASSERT_EQ(t.s.keeper->StaerCount, 2);
  ASSERT_EQ(t.stars().size(), 1U);
  const host::Object second = t.stars().front().object;
  ASSERT_NE(second.get<StarB>(), nullptr);
  t.h.step();  // its start step

  second.get<StarB>()->hitA = 1;
  t.h.step(17);  // one spin frame left
  ASSERT_TRUE(second);
  // Cleared just before the last spin frame. In that frame the star first moves the lesson on,
  // which turns 0 into 1 and places the first star of the song again.
  t.s.keeper->StaerCount = 0;
  t.h.step();
  EXPECT_FALSE(second);
  EXPECT_EQ(t.s.keeper->StaerCount, 1);
  const auto stars = t.stars();
  ASSERT_EQ(stars.size(), 1U);
  EXPECT_EQ(stars.front().kind, "StarA") << "the first star of the song, not the third";
  EXPECT_NEAR(stars.front().object.position().x, column("C3"), 1e-4);
  t.h.step(2);
  EXPECT_EQ(t.stars().size(), 1U) << "the counter is no longer 0: the new star stays";
}

TEST(RewardStar, BlinkAlphaFollowsTheSineOfTheScaledTime) {
  for (const float speed : {1.0F, 2.0F}) {
    SCOPED_TRACE(speed);
    StarLesson t;
    t.s.keeper->StaerCount = 1;
    t.s.keeper->lsnote();  // the first star, placed now: it blinks from the next frame on
    const host::Object star = t.stars().front().object;
    star.get<StarA>()->speed = speed;
    const host::Color designed = star.get<host::Image>()->color;
    // The star was placed outside a frame, so exactly these seven frames have passed when its
    // alpha is read.
    constexpr int kFrames = 7;
    t.h.step(kFrames);
    // A frame lasts 1/30 second. At speed 1 the time is 7 / 30 x 5 = 1.167 and the alpha about
    // 0.96; at speed 2 it is 2.333 and about 0.86.
    const double time = kFrames * (1.0 / 30.0) * 5.0 * speed;
    const host::Color got = star.get<host::Image>()->color;
    EXPECT_NEAR(got.a, 0.5 * std::sin(time) + 0.5, 1e-4);
    EXPECT_EQ(got.r, designed.r);
    EXPECT_EQ(got.g, designed.g);
    EXPECT_EQ(got.b, designed.b);
  }
}

TEST(RewardStar, WithoutTheNamedKeeperTheHitStarStaysAndTheLessonIsUntouched) {
  StarLesson t;
  t.h.tap(t.s.twinkle_button);
  const host::Object star = t.stars().front().object;
  // Takes away the star's link to the keeper. The star still turns yellow, but it can neither
  // advance the counter nor leave, even though 30 frames are more than its 18 spin frames.
  star.get<StarA>()->refObj = {};
  star.get<StarA>()->hitA = 1;
  t.h.step(30);
  EXPECT_TRUE(star);
  EXPECT_EQ(star.get<host::Image>()->color, kYellow);
  EXPECT_EQ(t.s.keeper->StaerCount, 1);
  EXPECT_EQ(t.stars().size(), 1U);
  t.s.keeper->StaerCount = 0;  // the lesson is cancelled: the stuck star goes too
  t.h.step();
  EXPECT_FALSE(star);
}

TEST(RewardStar, ContactsDuringTheSpinAreIgnored) {
  StarLesson t;
  t.h.tap(t.s.twinkle_button);
  const host::Object star = t.stars().front().object;
  star.get<StarA>()->hitA = 1;  // hit: spins for 18 frames from the next one
  t.h.press(t.s.kb.key("C3"));  // this bubble reaches the star while it spins
  t.h.release();
  // Long enough for both the 18 spin frames and the flight of the bubble to be over.
  t.h.step(25);
  EXPECT_TRUE(t.bubbles().empty());
  EXPECT_FALSE(star);
  // One advance only: the second star of the lesson waits, unhit.
  EXPECT_EQ(t.s.keeper->StaerCount, 2);
  const auto stars = t.stars();
  ASSERT_EQ(stars.size(), 1U);
  const auto* next = stars.front().object.get<StarB>();
  ASSERT_NE(next, nullptr);
  // The second star waits in the same C3 column as the first, so this also shows that the late
  // bubble did not go on to hit it.
  EXPECT_EQ(next->hitA, 0);
}

}  // namespace
