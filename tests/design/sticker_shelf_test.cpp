#include "shell/sticker_shelf.h"

#include <gtest/gtest.h>

#include <string>

#include "design/install.h"
#include "host/headless.h"
#include "shell/kept_data.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::picture_name;

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

// The title's sticker shelf shows every place, the earned stickers in their own pictures and the others
// as empty rings; the board or the button closes it.
TEST(StickerShelfBoard, ShowsEarnedStickersInTheirPlacesAndEmptyRingsElsewhere) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("TitleScene"));
  h.step();
  KeptData& kept = KeptData::of(h.world());
  kept.lesson_finished(LessonKind::KeyEasy, 3);
  kept.lesson_finished(LessonKind::KeyNormal, 8);
  kept.lesson_finished(LessonKind::Star, 2);
  EXPECT_FALSE(h->find_by_name("StickerBoard"));
  EXPECT_EQ(picture_name(h->find_by_name("StickerShelf")), "StickerShelfMae");
  h.tap(h->find_by_name("StickerShelf"));
  ASSERT_TRUE(h->find_by_name("StickerBoard"));
  EXPECT_EQ(picture_name(h->find_by_name("StickerShelf")), "StickerShelfAto");
  // Places: easy and normal of song 1, of song 2, … then the two star lessons.
  for (int slot = 1; slot <= 18; ++slot) {
    std::string want = "StickerEmpty";
    if (slot == 5) want = "Sticker_key-easy-3";
    if (slot == 16) want = "Sticker_key-normal-8";
    if (slot == 18) want = "Sticker_star-2";
    EXPECT_EQ(picture_name(h->find_by_name("Sticker" + std::to_string(slot))), want) << slot;
  }
  EXPECT_FALSE(h->find_by_name("Sticker19"));
  // Over the screen buttons: a press in the board's corner lands on the board and closes it.
  const host::Object board = h->find_by_name("StickerBoard");
  const host::LayoutRect* r = board.get<host::LayoutRect>();
  const host::Vec3 corner = board.world_transform().apply({r->size.x * 0.48F, -r->size.y * 0.48F, 0});
  EXPECT_EQ(h.press_at({corner.x, corner.y}).name(), "StickerBoard");
  h.release();
  EXPECT_FALSE(h->find_by_name("StickerBoard"));
  EXPECT_EQ(picture_name(h->find_by_name("StickerShelf")), "StickerShelfMae");
}

}  // namespace
