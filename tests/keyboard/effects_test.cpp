/*
 * Runs whole keyboard scenes on a headless host and checks the effect clones that presses leave
 * under the canvas. The Keyboard fixture builds a scene for one effect kind and steps it once. A
 * test then throws a clone by a key press, a direct PlayNote call or the Space key, and steps
 * frame by frame to follow it. Clones are held as host::Object handles, which turn false once the
 * object is removed, so the lifetime tests count frames by testing the handle. Expected positions
 * are in world units, while beam and light heights are in canvas units, 100 to one world unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/collider.h"
#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/effects.h"
#include "keyboard/key_table.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::build_keyboard_scene;
using starkeys_test::effect_clones;
using starkeys_test::KeyboardOptions;
using starkeys_test::KeyboardScene;

// The name of the picture a key shows, "<none>" without one.
constexpr auto& picture_of = starkeys_test::picture_name;

// A keyboard scene started and ready for presses, with the given effect kind.
struct Keyboard {
  // The kind argument overwrites whatever bullet_type the options carry. The step lets the scene's
  // components start, so a test can press keys straight after construction.
  explicit Keyboard(std::int32_t kind, KeyboardOptions options = {}) {
    options.bullet_type = kind;
    kb = build_keyboard_scene(h.world(), options);
    h.step();
  }
  // The one clone thrown so far (fails the test when there is not exactly one).
  host::Object only_clone() {
    // The count is an EXPECT because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value. With no clone the caller therefore carries on with an empty
    // handle, which tests false.
    const std::vector<host::Object> clones = effect_clones(kb);
    EXPECT_EQ(clones.size(), 1U);
    return clones.empty() ? host::Object{} : clones.front();
  }
  // Declared before kb so that it is destroyed after it: kb refers to objects living in this
  // host's world.
  host::HeadlessHost h;
  KeyboardScene kb;
};

// ---- which effect, where ----

struct ThrowCase {
  std::int32_t kind;
  const char* key;
  const char* clone;  // template name of the clone, or nullptr for none
  // World x of the key's column. The rows without a clone leave it at 0, and the test returns
  // before reading it.
  float x;
};

// Kinds 1, 2, 11 and 12 use one template for the keys listed. Kind 3 chooses between two by
// natural or sharp, so C3 gives LightOrenge and C3S gives LightPink. Kind 4 chooses by note letter
// and sharp but ignores the octave: G2 and G3 both give BulletR05, at x -7.4 and 0.6. The last
// four rows are values on either side of the handled kinds, which must throw nothing.
std::vector<ThrowCase> throw_cases() {
  return {
      {1, "C3", "BulletA01Template", -3.9F},
      {1, "F4", "BulletA01Template", 7.4F},
      {2, "G2", "LarserATemplate", -7.4F},
      {2, "D4S", "LarserATemplate", 5.7F},
      {3, "C3", "LightOrenge", -3.9F},
      {3, "C3S", "LightPink", -3.5F},
      {3, "F3S", "LightPink", -0.1F},
      {3, "B3", "LightOrenge", 3.0F},
      {4, "G2", "BulletR05", -7.4F},
      {4, "G3", "BulletR05", 0.6F},
      {4, "C4", "BulletR01Template", 4.0F},
      {4, "D3", "BulletR02", -2.7F},
      {4, "E4", "BulletR03", 6.3F},
      {4, "F3", "BulletR04", -0.5F},
      {4, "A2", "BulletR06", -6.1F},
      {4, "B2", "BulletR07", -5.0F},
      {4, "C3S", "BulletR01S", -3.5F},
      {4, "D4S", "BulletR02S", 5.7F},
      {4, "F3S", "BulletR04S", -0.1F},
      {4, "G2S", "BulletR05S", -6.8F},
      {4, "A3S", "BulletR06S", 2.4F},
      {11, "E3", "SbA", -1.6F},
      {12, "A3", "SbA", 1.8F},
      {0, "C3", nullptr, 0},
      {5, "C3", nullptr, 0},
      {13, "C3", nullptr, 0},
      {-1, "C3", nullptr, 0},
  };
}

class ThrowsEffect : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ThrowsEffect, PressThrowsTheKindsCloneInTheKeysColumn) {
  const ThrowCase& c = GetParam();
  Keyboard k(c.kind);
  const host::Object key = k.kb.key(c.key);
  k.h.press(key);
  // Whatever the kind, the key sounds and shows itself pressed.
  EXPECT_EQ(k.h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/" + std::string(c.key)}));
  // Compares against the table's released picture for the key's own tag, so one check serves every
  // row without naming each pressed picture.
  EXPECT_NE(picture_of(key), find_key(key.tag())->released_picture);
  if (c.clone == nullptr) {
    EXPECT_TRUE(effect_clones(k.kb).empty());
    return;
  }
  const host::Object clone = k.only_clone();
  EXPECT_EQ(clone.name(), c.clone);
  EXPECT_EQ(clone.parent(), k.kb.canvas);
  // x proves the clone was moved to the key's column; y and z must still be 0 because no frame has
  // run since the press.
  EXPECT_NEAR(clone.position().x, c.x, 1e-4);
  EXPECT_NEAR(clone.position().y, 0.0F, 1e-5);
  EXPECT_NEAR(clone.position().z, 0.0F, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowsEffect, ::testing::ValuesIn(throw_cases()),
                         [](const ::testing::TestParamInfo<ThrowCase>& info) {
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so a minus sign is spelled as m: kind -1 on C3 becomes
                           // Kindm1_C3.
                           const std::string kind = info.param.kind < 0
                                                        ? "m" + std::to_string(-info.param.kind)
                                                        : std::to_string(info.param.kind);
                           return "Kind" + kind + "_" + info.param.key;
                         });

TEST(EffectSpawner, EveryNoteHasItsColumn) {
  // Listed in the order of the generator's Note values, so index n is the column of note n. The
  // gaps are uneven, which is why each value is written out instead of computed.
  const float expected[] = {-7.4F, -6.8F, -6.1F, -5.5F, -5.0F, -3.9F, -3.5F, -2.7F,
                            -2.2F, -1.6F, -0.5F, -0.1F, 0.6F,  1.2F,  1.8F,  2.4F,
                            3.0F,  4.0F,  4.4F,  5.2F,  5.7F,  6.3F,  7.4F};
  Keyboard k(1);
  for (int n = 0; n < BulleteGenerator::kNoteCount; ++n) {
    k.kb.generator->PlayNote(static_cast<BulleteGenerator::Note>(n));
  }
  const std::vector<host::Object> clones = effect_clones(k.kb);
  // Must be an ASSERT: a longer list of clones would make the loop below read past the end of
  // expected.
  ASSERT_EQ(clones.size(), 23U);
  for (std::size_t i = 0; i < clones.size(); ++i) {
    EXPECT_NEAR(clones[i].position().x, expected[i], 1e-4) << i;
  }
}

TEST(EffectSpawner, CloneKeepsTheTemplatesLocalRotationAndScaleAndShotFliesAlongItsOwnUp) {
  Keyboard k(1);
  host::Object tmpl = k.kb.generator->BulletA01Template;
  const host::Quat quarter = host::Quat::euler({0, 0, 90});
  // The template has to be changed before PlayNote, since the clone takes its rotation and scale
  // at the moment it is thrown.
  tmpl.set_local_rotation(quarter);
  tmpl.set_local_scale({2, 3, 1});
  k.kb.generator->PlayNote(BulleteGenerator::Note::G3);
  const host::Object shot = k.only_clone();
  EXPECT_NEAR(shot.local_scale().x, 2.0F, 1e-6);
  EXPECT_NEAR(shot.local_scale().y, 3.0F, 1e-6);
  EXPECT_NEAR(shot.local_rotation().w, quarter.w, 1e-6);
  EXPECT_NEAR(shot.local_rotation().z, quarter.z, 1e-6);
  k.h.step();
  // Turned a quarter to the left, its own up points to -x in the world.
  EXPECT_NEAR(shot.position().x, 0.6F - 0.2F, 1e-4);
  EXPECT_NEAR(shot.position().y, 0.0F, 1e-4);
}

// ---- shots and bubbles ----

class Rising : public ::testing::TestWithParam<std::int32_t> {};

// Follows one shot from y 0 until its handle turns false. The limit of 100 frames only keeps a
// shot that fails to disappear from hanging the test.
TEST_P(Rising, RisesPointTwoPerFrameAndIsGoneOnTheFrameItPassesSix) {
  Keyboard k(GetParam());
  k.h.press(k.kb.key("C4"));
  host::Object shot = k.only_clone();
  int frames = 0;
  float last_y = 0;
  while (shot && frames < 100) {
    // Taken before the step, because the position can no longer be read after the step that
    // removes the shot.
    last_y = shot.position().y;
    k.h.step();
    ++frames;
    if (shot) {
      EXPECT_NEAR(shot.position().y, 0.2F * static_cast<float>(frames), 1e-3) << frames;
      EXPECT_LE(shot.position().y, 6.0F);
      EXPECT_NEAR(shot.position().x, 4.0F, 1e-4);
    }
  }
  EXPECT_FALSE(shot);
  // The frame that removed it took it above 6; the frame before left it at or below 6.
  EXPECT_GT(last_y + 0.2F, 6.0F);
  // Thirty steps of 0.2 come to 6 on paper, but rounding in the float sum may leave it just above
  // or just at or below the limit. In the second case removal takes one more frame.
  EXPECT_TRUE(frames == 30 || frames == 31) << frames;
  EXPECT_TRUE(effect_clones(k.kb).empty());
}

INSTANTIATE_TEST_SUITE_P(ShotAndBubble, Rising, ::testing::Values(1, 4, 11),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

TEST(Bubble, BurstsInTheFrameItsContactIsReported) {
  Keyboard k(11);
  // Any object with a trigger collider: a 0.2 box whose bottom edge is at y 0.95 in the E3 column.
  host::Object star = k.h->create("Star");
  star.set_position({-1.6F, 1.05F, 0});
  star.add<host::BoxCollider2D>().size = {0.2F, 0.2F};
  k.h.press(k.kb.key("E3"));
  host::Object bubble = k.only_clone();
  // Radius 0.3 (30 canvas units): at y 0.6 (3 frames) it is clear, at 0.8 (4 frames) it overlaps.
  k.h.step(4);
  ASSERT_TRUE(bubble);
  EXPECT_NEAR(bubble.position().y, 0.8F, 1e-4);
  k.h.step();  // contacts are checked before the frame step: reported, burst, removed at frame end
  EXPECT_FALSE(bubble);
  EXPECT_TRUE(star);  // the other object is left alone
}

TEST(Bubble, ThatTouchesNothingLeavesAboveSix) {
  Keyboard k(12);
  k.h.press(k.kb.key("E3"));
  host::Object bubble = k.only_clone();
  // After 29 frames the bubble is near 5.8, still below the limit. Two more steps cover removal on
  // frame 30 or 31, whichever way the rounding falls.
  k.h.step(29);
  ASSERT_TRUE(bubble);
  EXPECT_GT(bubble.position().y, 5.7F);
  k.h.step(2);
  EXPECT_FALSE(bubble);
}

// ---- beam ----

TEST(Beam, GrowsFifteenFor27FramesThenSlidesUpUntilAboveSix) {
  Keyboard k(2);
  // Growth is measured from the template's own height, so the test does not depend on the size the
  // scene builder gives it.
  const float template_height = k.kb.generator->LarserATemplate.get<host::LayoutRect>()->size.y;
  k.h.press(k.kb.key("A2"));
  host::Object beam = k.only_clone();
  // Points into the beam's own component, so it may be read only while the beam handle is true;
  // the checks in both loops come before each use.
  const host::LayoutRect* rect = beam.get<host::LayoutRect>();
  for (int f = 1; f <= 27; ++f) {
    k.h.step();
    ASSERT_TRUE(beam);
    EXPECT_FLOAT_EQ(rect->size.y, template_height + 15.0F * static_cast<float>(f)) << f;
    EXPECT_FLOAT_EQ(rect->anchored_position().y, 0.0F) << f;
  }
  // 27 frames of 15 add 405. From here on the height must stay fixed and only the position
  // changes.
  EXPECT_FLOAT_EQ(rect->size.y, template_height + 405.0F);
  const float width = rect->size.x;
  int slides = 0;
  while (beam && slides < 100) {
    k.h.step();
    ++slides;
    if (beam) {
      EXPECT_FLOAT_EQ(rect->anchored_position().y, 15.0F * static_cast<float>(slides));
      EXPECT_FLOAT_EQ(rect->size.y, template_height + 405.0F);
      EXPECT_FLOAT_EQ(rect->size.x, width);
      EXPECT_LE(beam.position().y, 6.0F);
    }
  }
  // 15 canvas units a frame is 0.15 world units: 40 slides reach exactly 6, the 41st passes it.
  EXPECT_EQ(slides, 41);
}

// ---- lights ----

class Light : public ::testing::TestWithParam<const char*> {};

// The stretch of 400 is applied once, in the first frame, so the same height is expected on every
// later frame. Frame 79 must still find the light and the 80th must remove it.
TEST_P(Light, StretchesOnceSpinsAndIsGoneAfterExactly80Frames) {
  Keyboard k(3);
  k.h.press(k.kb.key(GetParam()));
  host::Object light = k.only_clone();
  const host::LayoutRect* rect = light.get<host::LayoutRect>();
  // Read before the first step, because that step already stretches the light.
  const float height = rect->size.y;
  host::Quat expected = light.local_rotation();
  const host::Quat turn = host::Quat::euler({0, 3, 1});
  for (int f = 1; f <= 79; ++f) {
    k.h.step();
    ASSERT_TRUE(light) << "gone early, frame " << f;
    EXPECT_FLOAT_EQ(rect->size.y, height + 400.0F) << f;
    // Accumulates the turn in the same order as the light, multiplying on the right so that each
    // turn is about the light's own axes. The order matters because quaternion products do not
    // commute.
    expected = expected * turn;
    EXPECT_NEAR(light.local_rotation().w, expected.w, 1e-4) << f;
    EXPECT_NEAR(light.local_rotation().x, expected.x, 1e-4) << f;
    EXPECT_NEAR(light.local_rotation().y, expected.y, 1e-4) << f;
    EXPECT_NEAR(light.local_rotation().z, expected.z, 1e-4) << f;
  }
  EXPECT_NEAR(light.position().x, k.kb.key(GetParam()).position().x, 1e-4);  // spins in place
  k.h.step();
  EXPECT_FALSE(light);
}

INSTANTIATE_TEST_SUITE_P(OrangeAndPink, Light, ::testing::Values("D3", "D3S"),
                         [](const auto& info) { return std::string(info.param); });

// ---- Space key ----

class SpaceShot : public ::testing::TestWithParam<std::int32_t> {};

// Kinds 0 and 5 throw nothing on a key press, yet Space must still throw the shot. It is expected
// at exactly y 1 after the frame that throws it, so its first move of 0.2 comes one frame later.
// No clip may start, since Space sounds no note.
TEST_P(SpaceShot, ThrowsTheKindOneShotAtZeroOneWhateverTheKind) {
  Keyboard k(GetParam());
  k.h.step();
  EXPECT_TRUE(effect_clones(k.kb).empty());
  k.h.press_space();
  k.h.step();
  host::Object shot = k.only_clone();
  EXPECT_EQ(shot.name(), "BulletA01Template");
  EXPECT_EQ(shot.parent(), k.kb.canvas);
  EXPECT_NEAR(shot.position().x, 0.0F, 1e-5);
  EXPECT_NEAR(shot.position().y, 1.0F, 1e-5);
  k.h.step();
  EXPECT_NEAR(shot.position().y, 1.2F, 1e-4);  // a shot like any other
  EXPECT_EQ(effect_clones(k.kb).size(), 1U);   // one per key-down, not per frame
  EXPECT_TRUE(k.h.clips_started().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpaceShot, ::testing::Values(0, 2, 3, 5, 11),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

}  // namespace
