/*
 * Breaks one part of the keyboard scene at a time and checks how far a press on C3 gets. The cases
 * show the order of a press: sound, effect clone, picture, then KeyAtari. A missing note player or
 * spawner ends the press at that step, whereas an empty clip, template or canvas, or a value out
 * of range, only loses its own result and the press goes on. Either way what was already done
 * stays, and later frames and the release must still run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/key_down.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::build_keyboard_scene;
using starkeys_test::effect_clones;
using starkeys_test::KeyboardOptions;
using starkeys_test::KeyboardScene;
using starkeys_test::KeyKind;

// The name of the picture a key shows, "<none>" without one.
constexpr auto& picture_of = starkeys_test::picture_name;

// A press on the key C3 (KeyDown unless the options say otherwise) with effect kind 1 in a scene that lacks
// or breaks one thing. Each step of the press runs until the broken one; what came before stays done.
struct FailureCase {
  // Becomes the gtest parameter name, so it must be unique and free of spaces and punctuation.
  const char* name;
  KeyboardOptions options;
  // Runs on the built and started scene. It handles damage that the build options cannot express,
  // such as a cleared field or a changed tag.
  std::function<void(host::World&, KeyboardScene&)> breakage;
  bool sounds;
  int clones_in_column;  // clones under Canvas at the key's column
  bool unplaced_clone;   // a clone left at the root, where the template had it
  const char* pressed;   // the key's picture after the press
  const char* atari;     // the key kind's KeyAtari after the press
};

// Only for scenes built with KeyDown keys. With KeyDown2 keys there is no such component to
// dereference, which is why the Pictures2 cases go through kb.key instead.
KeyDown& c3(KeyboardScene& kb) { return *kb.key("C3").get<KeyDown>(); }

std::vector<FailureCase> failure_cases() {
  const KeyboardOptions normal{.bullet_type = 1};
  // Applies one change to otherwise normal options. Parts left out this way are absent from the
  // start, unlike those a breakage function removes later.
  auto without = [](auto change) {
    KeyboardOptions o{.bullet_type = 1};
    change(o);
    return o;
  };
  auto none = [](host::World&, KeyboardScene&) {};
  auto designer_pictures = [](auto change) {
    KeyboardOptions o{.keys = KeyKind::KeyDown2, .bullet_type = 1};
    change(o);
    return o;
  };
  // NoNotePlayer and NotePlayerWithoutAudioSource are both silent but differ afterwards: the first
  // stops the press with no clone and C3A01 still showing, the second still throws the clone,
  // shows C3C01 and records C3.
  return {
      {"Normal", normal, none, true, 1, false, "C3C01", "C3"},
      {"NoNotePlayer", without([](KeyboardOptions& o) { o.note_player = false; }), none, false, 0, false,
       "C3A01", "C2"},
      {"NotePlayerWithoutAudioSource", without([](KeyboardOptions& o) { o.audio_source = false; }), none,
       false, 1, false, "C3C01", "C3"},
      {"EmptyClipField", normal, [](host::World&, KeyboardScene& kb) { kb.sound->C3 = nullptr; }, false, 1,
       false, "C3C01", "C3"},
      {"SoundOutOfRange", normal,
       [](host::World&, KeyboardScene& kb) { c3(kb).SeName = static_cast<SoundManager::Note>(24); }, false, 1,
       false, "C3C01", "C3"},
      {"SoundNegative", normal,
       [](host::World&, KeyboardScene& kb) { c3(kb).SeName = static_cast<SoundManager::Note>(-1); }, false, 1,
       false, "C3C01", "C3"},
      {"NoSpawner", without([](KeyboardOptions& o) { o.spawner = false; }), none, true, 0, false, "C3A01",
       "C2"},
      {"EmptyTemplate", normal, [](host::World&, KeyboardScene& kb) { kb.generator->BulletA01Template = {}; },
       true, 0, false, "C3C01", "C3"},
      {"RemovedTemplate", normal,
       [](host::World& w, KeyboardScene& kb) { w.destroy(kb.generator->BulletA01Template); }, true, 0, false,
       "C3C01", "C3"},
      {"EmptyCanvas", normal,
       [](host::World&, KeyboardScene& kb) {
         kb.generator->Canvas = {};
         // An unmistakable position, far from C3's column at -3.9, so the test can tell a clone
         // left where the template was from one that was moved.
         kb.generator->BulletA01Template.set_local_position({50, 60, 0});
       },
       true, 0, true, "C3C01", "C3"},
      {"ColumnOutOfRange", normal,
       [](host::World&, KeyboardScene& kb) { c3(kb).BulletName = static_cast<BulleteGenerator::Note>(23); },
       true, 0, false, "C3C01", "C3"},
      {"ColumnNegative", normal,
       [](host::World&, KeyboardScene& kb) { c3(kb).BulletName = static_cast<BulleteGenerator::Note>(-1); },
       true, 0, false, "C3C01", "C3"},
      {"TagOutsideTable", normal, [](host::World&, KeyboardScene& kb) { kb.key("C3").set_tag("Key_E3S"); },
       true, 1, false, "C3A01", "C2"},
      {"Untagged", normal, [](host::World&, KeyboardScene& kb) { kb.key("C3").set_tag(""); }, true, 1, false,
       "C3A01", "C2"},
      {"UnknownPicture", without([](KeyboardOptions& o) { o.pictures = false; }),
       [](host::World&, KeyboardScene& kb) {
         // Without pictures the key could show none from the outset, and the check would pass even
         // if the press did nothing. Starting from a placeholder proves that the press replaced it
         // with no picture.
         auto texture = std::make_shared<host::Texture>();
         kb.key("C3").get<host::Image>()->picture = host::make_picture("Placeholder", texture);
       },
       true, 1, false, "<none>", "C3"},
      // The variant with the designer's own pictures fails the same way.
      {"Pictures2NoNotePlayer", designer_pictures([](KeyboardOptions& o) { o.note_player = false; }), none,
       false, 0, false, "C3A01", "C2"},
      {"Pictures2NoSpawner", designer_pictures([](KeyboardOptions& o) { o.spawner = false; }), none, true, 0,
       false, "C3A01", "C2"},
      {"Pictures2TagOutsideTable", designer_pictures([](KeyboardOptions&) {}),
       [](host::World&, KeyboardScene& kb) { kb.key("C3").set_tag("Key_E3S"); }, true, 1, false, "C3A01",
       "C2"},
  };
}

class SoftFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SoftFailure, PressEndsAtTheBrokenStepAndKeepsWhatCameBefore) {
  const FailureCase& c = GetParam();
  host::HeadlessHost h;
  KeyboardScene kb = build_keyboard_scene(h.world(), c.options);
  // The first step starts the components while the scene is still intact. The breakage follows,
  // and the second step lets it settle, so that a destroyed template is gone before the press.
  h.step();
  c.breakage(h.world(), kb);
  h.step();
  const host::Object key = kb.key("C3");

  // The press must reach the key in each case; the fault lies in what the key does next, not in
  // the routing.
  EXPECT_EQ(h.press(key), key);
  // Any clip at all counts against a silent case, while a sounding one must have started exactly
  // the note's own clip.
  EXPECT_EQ(!h.clips_started().empty(), c.sounds);
  if (c.sounds) {
    EXPECT_EQ(h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/C3"}));
  }
  const std::vector<host::Object> clones = effect_clones(kb);
  EXPECT_EQ(static_cast<int>(clones.size()), c.clones_in_column);
  for (const host::Object& clone : clones) {
    EXPECT_NEAR(clone.position().x, -3.9F, 1e-4);
  }
  // Clones keep the template's name; an unplaced one sits at the root.
  const host::Object found = h->find_by_name("BulletA01Template");
  // A properly placed clone carries the same name but has the canvas as its parent, so only an
  // object without a parent counts as stray.
  const host::Object stray = found && !found.parent() ? found : host::Object{};
  EXPECT_EQ(static_cast<bool>(stray), c.unplaced_clone);
  if (stray) {
    EXPECT_NEAR(stray.position().x, 50.0F, 1e-4);  // not moved to the column
    EXPECT_NEAR(stray.position().y, 60.0F, 1e-4);
  }
  EXPECT_EQ(picture_of(key), c.pressed);
  // Reads the value of the variant under test, because KeyDown and KeyDown2 each keep their own.
  EXPECT_EQ(c.options.keys == KeyKind::KeyDown2 ? KeyDown2::KeyAtari.in(h.world())
                                                : KeyDown::KeyAtari.in(h.world()),
            c.atari);

  // Nothing breaks later either: frames go on and the release still runs.
  h.step(40);
  h.release();
  h.step();
  // A kind 1 shot rises 0.2 a frame and passes 6 by frame 31, so 40 frames are enough for each
  // thrown clone to be gone.
  EXPECT_TRUE(effect_clones(kb).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftFailure, ::testing::ValuesIn(failure_cases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A release with nothing to restore must leave the key without a picture, and the missing pictures
// must not stop the note from sounding.
TEST(SoftFailure, ReleaseOfAKeyWhosePicturesAreMissingShowsNoPicture) {
  host::HeadlessHost h;
  KeyboardScene kb = build_keyboard_scene(h.world(), KeyboardOptions{.pictures = false});
  h.step();
  const host::Object key = kb.key("B3");
  h.press(key);
  h.release();
  EXPECT_EQ(picture_of(key), "<none>");
  EXPECT_EQ(h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/B3"}));
}

// Space takes the same template and canvas fields as the keys. Without the template nothing
// appears; without the canvas the clone is made but neither parented nor moved.
TEST(SoftFailure, SpaceShotWithoutTemplateOrCanvas) {
  {
    host::HeadlessHost h;
    KeyboardScene kb = build_keyboard_scene(h.world());
    h.step();
    kb.generator->BulletA01Template = {};
    h.press_space();
    h.step(2);
    EXPECT_TRUE(effect_clones(kb).empty());
    // effect_clones looks only at placed clones, so the search by name is needed to rule out a
    // stray one at the root.
    EXPECT_FALSE(h->find_by_name("BulletA01Template"));
  }
  host::HeadlessHost h;
  KeyboardScene kb = build_keyboard_scene(h.world());
  h.step();
  // Cleared after the start step, with the template left in place, so the missing canvas is the
  // only fault here.
  kb.generator->Canvas = {};
  h.press_space();
  h.step();
  EXPECT_TRUE(effect_clones(kb).empty());
  const host::Object stray = h->find_by_name("BulletA01Template");
  ASSERT_TRUE(stray);
  EXPECT_FALSE(stray.parent());
  EXPECT_NEAR(stray.position().y, 0.0F, 1e-5);  // where the template had it, not at (0, 1)
}

}  // namespace
