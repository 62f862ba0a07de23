/*
 * Drives real screens on a headless host to check the row of recorded takes: its order, pictures,
 * playback, closing and layout. Toy loads a scene, records takes through the same buttons and keys
 * a player would press, and reads results back from scene objects, the kept shelf and the host's
 * sound events. A scene must be loaded before anything is tapped, and a sound count must be saved
 * before a playback so that earlier notes stay out of the comparison.
 */
#include "keyboard/take_shelf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/art/keepsake_pictures.h"
#include "design/install.h"
#include "design/toolkit.h"
#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/key_table.h"
#include "shell/kept_data.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::picture_name;

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

struct Toy {
  host::HeadlessHost h;
  explicit Toy(const std::string& scene) {
    // Install comes before the load, and the step after it lets the new scene run a frame before a
    // test looks at it.
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step();
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  void tap(std::string_view name) {
    const host::Object o = named(name);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(o) << name;
    h.tap(o);
  }
  void press(std::string_view note) {
    const KeyInfo* k = find_key_by_note(note);
    ASSERT_NE(k, nullptr);
    // Black keys are pressed high and white keys low, in their own column. The returned tag proves
    // that the press landed on that key and not on something covering it. The pointer stays down
    // until release.
    EXPECT_EQ(h.press_at({design::key_column(*k), design::is_black(*k) ? -1.0F : -4.5F}).tag(), k->tag);
  }
  // The same button starts and stops the take. Each note is held 3 frames and followed by 2 of
  // rest, so successive presses are 5 frames apart.
  void record(std::initializer_list<const char*> notes) {
    tap("TakeRecord");
    for (const char* n : notes) {
      press(n);
      h.step(3);
      h.release();
      h.step(2);
    }
    tap("TakeRecord");
  }
  // `from` is an index into the host's growing list of sound events, not a time.
  std::vector<std::string> heard_since(std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < h.sounds().size(); ++i) {
      if (h.sounds()[i].kind == host::SoundEvent::Kind::Play && h.sounds()[i].source == "SoundManager") {
        out.push_back(h.sounds()[i].clip);
      }
    }
    return out;
  }
  const TuneShelf& shelf() { return KeptData::of(h.world()).shelf(); }
};

// The shelf button opens a row of one picture per take, newest first, each its take's own look; a picture
// plays its take on this screen's voice; the board closes the row.
TEST(TakeShelfRow, OpensShowsEachTakeNewestFirstAndPlaysTheOneChosen) {
  Toy t("SceneA3");  // the organ
  t.record({"C3", "E3"});
  t.record({"G3"});
  t.record({"A3", "B3", "C4"});
  EXPECT_FALSE(t.named("TakeShelfRow")) << "closed until asked";
  EXPECT_EQ(picture_name(t.named("TakeShelf")), "TakeShelfMae");
  t.tap("TakeShelf");
  ASSERT_TRUE(t.named("TakeShelfRow"));
  EXPECT_EQ(picture_name(t.named("TakeShelf")), "TakeShelfAto");
  // Slots count from 1 and takes from 0: slot 1 shows takes()[0], the A3 B3 C4 take, and slot 3
  // shows takes()[2], the C3 E3 take. Slots 4 to 12 must not exist yet.
  for (int slot = 1; slot <= 12; ++slot) {
    const host::Object o = t.named("TakeShelfSlot" + std::to_string(slot));
    EXPECT_EQ(static_cast<bool>(o), slot <= 3) << slot;
    if (o) {
      EXPECT_EQ(picture_name(o),
                design::take_look_picture_name(t.shelf().takes()[static_cast<std::size_t>(slot - 1)].look));
    }
  }
  // Without this, the picture checks above would also pass if every take had the same look.
  EXPECT_NE(picture_name(t.named("TakeShelfSlot1")), picture_name(t.named("TakeShelfSlot2")));

  t.h.step(30);
  std::size_t before = t.h.sounds().size();
  t.tap("TakeShelfSlot2");  // the middle take: one G
  t.h.step(20);
  EXPECT_EQ(t.heard_since(before), std::vector<std::string>{"organ/G3"});
  before = t.h.sounds().size();
  t.tap("TakeShelfSlot3");  // the oldest
  t.h.step(30);
  EXPECT_EQ(t.heard_since(before), (std::vector<std::string>{"organ/C3", "organ/E3"}));

  // A take recorded while the row is open takes the first place at once.
  t.record({"D3"});
  t.h.step();
  EXPECT_TRUE(t.named("TakeShelfSlot4"));
  EXPECT_EQ(picture_name(t.named("TakeShelfSlot1")),
            design::take_look_picture_name(t.shelf().takes()[0].look));

  const host::LayoutRect* board = t.named("TakeShelfRow").get<host::LayoutRect>();
  ASSERT_NE(board, nullptr);
  // Right of the last picture, on the board.
  const host::Vec3 edge = t.named("TakeShelfRow").world_transform().apply({board->size.x * 0.49F, 0, 0});
  EXPECT_EQ(t.h.press_at({edge.x, edge.y}).name(), "TakeShelfRow");
  t.h.release();
  EXPECT_FALSE(t.named("TakeShelfRow")) << "a press on the board between pictures closes it";
  EXPECT_EQ(picture_name(t.named("TakeShelf")), "TakeShelfMae");
}

// On every keyboard screen the open row and its twelve pictures lie inside the view, clear of every key,
// and each picture is at least the smallest button.
TEST(TakeShelfRow, OnEveryKeyboardScreenTwelvePicturesClearOfTheKeys) {
  for (const char* scene : {"SceneA1", "SceneA2", "SceneA3", "SceneA4"}) {
    Toy t(scene);
    // Twelve takes fill every slot, the most crowded row there is to lay out.
    for (int i = 0; i < 12; ++i) {
      t.record({i % 2 == 0 ? "C3" : "D3"});
    }
    t.tap("TakeShelf");
    for (int slot = 1; slot <= 12; ++slot) {
      const host::Object o = t.named("TakeShelfSlot" + std::to_string(slot));
      ASSERT_TRUE(o) << scene << " " << slot;
      const host::LayoutRect* r = o.get<host::LayoutRect>();
      EXPECT_GE(std::min(r->size.x, r->size.y), design::kMinButton);
      const host::Vec3 c = o.world_transform().apply({0, 0, 0});
      // Sizes are in canvas units and positions in world units, hence the scale. This half width
      // also serves as the half height below, which holds for square pictures.
      const float half = r->size.x * design::kCanvasScale / 2;
      EXPECT_GT(c.x - half, -design::kCanvasHalfWidth * design::kCanvasScale) << scene << " " << slot;
      EXPECT_LT(c.x + half, design::kCanvasHalfWidth * design::kCanvasScale) << scene << " " << slot;
      for (const KeyInfo& k : all_keys()) {
        const host::Object key = t.h->find_by_tag(k.tag);
        const host::LayoutRect* kr = key.get<host::LayoutRect>();
        // The pivot is a fraction of the height from the bottom: with pivot 0.5 and height 200 the
        // top lies 100 above the origin, with pivot 0 it lies 200 above.
        const host::Vec3 top = key.world_transform().apply({0, (1 - kr->pivot.y) * kr->size.y, 0});
        EXPECT_GT(c.y - half, top.y) << scene << " slot " << slot << " covers " << k.tag;
      }
    }
  }
}

// With no takes the row still opens, just without slots, and a second tap on the shelf button
// closes it as the board does.
TEST(TakeShelfRow, EmptyShelfOpensAnEmptyRow) {
  Toy t("SceneA1");
  t.tap("TakeShelf");
  EXPECT_TRUE(t.named("TakeShelfRow"));
  EXPECT_FALSE(t.named("TakeShelfSlot1"));
  t.tap("TakeShelf");
  EXPECT_FALSE(t.named("TakeShelfRow"));
}

}  // namespace
