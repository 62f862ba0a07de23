/*
 * Checks that the pictures for takes, stickers and shelves can be had by name, that unknown names
 * give none, and that looks which must be told apart differ enough. Single pixels are read through
 * px, and whole pictures are compared by their mean channel difference.
 */
#include "design/art/keepsake_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/art/pixels.h"

namespace {

// How far apart two pictures of one size look: the mean difference of their pixels' channels.
double difference(const host::PictureRef& a, const host::PictureRef& b) {
  // Both pictures need a texture of the same size, since one index walks both byte arrays. Alpha
  // counts as a channel, and clear areas shared by both pull the mean down, so the 3.0 asked for
  // below is an average over the whole square.
  const std::vector<std::uint8_t>& x = a->texture->rgba;
  const std::vector<std::uint8_t>& y = b->texture->rgba;
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sum += std::abs(static_cast<int>(x[i]) - static_cast<int>(y[i]));
  }
  return sum / static_cast<double>(x.size());
}

// Every take's picture is drawn, round, and unlike every other: a child tells any two apart.
TEST(KeepsakePictures, SixtyFourTakeLooksAllDrawnAndAllDifferent) {
  std::vector<host::PictureRef> all;
  for (std::uint8_t c = 0; c < kTakeColours; ++c) {
    for (std::uint8_t f = 0; f < kTakeFigures; ++f) {
      const std::string name = design::take_look_picture_name({c, f});
      const host::PictureRef p = design::keepsake_picture(name);
      ASSERT_TRUE(p && p->texture) << name;
      EXPECT_EQ(p->texture->width, 144);
      EXPECT_EQ(px(p, 1, 1).a, 0) << name << ": the corners stay clear";
      EXPECT_EQ(design::keepsake_picture(name), p) << "drawn once, then shared";
      all.push_back(p);
    }
  }
  EXPECT_EQ(design::take_look_picture_name({0, 0}), "TakeLook_red_cat");
  EXPECT_EQ(design::take_look_picture_name({7, 7}), "TakeLook_pink_flower");
  // Colour 7 still has a name and colour 8 has none, so an index past the end gives an empty name.
  EXPECT_EQ(design::take_look_picture_name({8, 0}), "");
  double closest = 1e9;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Starting after i compares each pair once and never a picture with itself.
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const double d = difference(all[i], all[j]);
      EXPECT_GT(d, 3.0) << all[i]->name << " looks like " << all[j]->name;
      closest = std::min(closest, d);
    }
  }
  // The figure shows in white in the middle of each disc, the colour around it.
  const host::PictureRef red_star = design::keepsake_picture("TakeLook_red_star");
  // Green is what separates white from red: high at the figure in the centre, low on the disc near
  // the bottom edge, as y counts from the bottom row.
  EXPECT_GT(px(red_star, 72, 74).g, 230);
  EXPECT_GT(px(red_star, 72, 20).r, 150);
  EXPECT_LT(px(red_star, 72, 20).g, 120);
}

TEST(KeepsakePictures, StickersButtonsAndOtherNames) {
  for (const char* name :
       {"Sticker_star-1", "Sticker_star-2", "Sticker_key-easy-1", "Sticker_key-normal-8", "TakeShelfMae",
        "TakeShelfAto", "TakeShelfBoard", "StickerShelfMae", "StickerShelfAto"}) {
    EXPECT_TRUE(design::keepsake_picture(name)) << name;
  }
  const Sticker easy{.lesson = LessonKind::KeyEasy, .song = 3};
  EXPECT_EQ(design::sticker_picture_name(easy), "Sticker_key-easy-3");
  EXPECT_GT(difference(design::keepsake_picture("Sticker_key-easy-3"),
                       design::keepsake_picture("Sticker_key-normal-3")),
            3.0);
  EXPECT_GT(difference(design::keepsake_picture("Sticker_key-easy-3"),
                       design::keepsake_picture("Sticker_key-easy-4")),
            3.0);
  // Near misses: a missing figure, an unknown one, a number with no sticker and bare prefixes must
  // all give no picture.
  for (const char* name :
       {"", "TakeLook_red", "TakeLook_red_dog", "Sticker_star-9", "Sticker_", "TakeShelf"}) {
    EXPECT_FALSE(design::keepsake_picture(name)) << name;
  }
}

}  // namespace
