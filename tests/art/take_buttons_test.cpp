#include "design/art/take_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/art/pixels.h"

namespace {

// What a child sees in the middle of each button, and that it is a round, readable, shared picture.
struct Look {
  const char* name;
  const char* centre;  // "red", "green" or "white"
};

class TakeButtonPicture : public ::testing::TestWithParam<Look> {};

TEST_P(TakeButtonPicture, RoundReadableAndMarkedInItsColour) {
  const std::string name = GetParam().name;
  const host::PictureRef p = design::take_button_picture(name);
  ASSERT_TRUE(p && p->texture) << name;
  EXPECT_EQ(p->name, name);
  EXPECT_EQ(design::take_button_picture(name), p) << "drawn once, then shared";
  const host::Texture& t = *p->texture;
  EXPECT_TRUE(t.readable);
  EXPECT_EQ(t.width, 144);
  EXPECT_EQ(t.height, 144);
  EXPECT_EQ(px(p, 1, t.height - 2).a, 0) << "a round button leaves its corners clear";
  // The mark's centre (the disc sits a little high when idle, lower when on).
  const Px c = px(p, t.width / 2, t.height / 2 + 2);
  EXPECT_EQ(c.a, 255);
  const std::string want = GetParam().centre;
  if (want == "red") {
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 110);
  } else if (want == "green") {
    EXPECT_GT(c.g, 140);
    EXPECT_LT(c.r, 120);
  } else {
    EXPECT_GT(c.r, 235);
    EXPECT_GT(c.g, 235);
    EXPECT_GT(c.b, 235);
  }
}

INSTANTIATE_TEST_SUITE_P(Takes, TakeButtonPicture,
                         ::testing::Values(Look{"TakeRecMae", "red"}, Look{"TakeRecAto", "white"},
                                           Look{"TakePlayMae", "green"}, Look{"TakePlayAto", "white"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TakeButtonPictures, NamesAreListedAndOthersAreEmpty) {
  EXPECT_EQ(design::take_button_picture_names(),
            (std::vector<std::string>{"TakeRecMae", "TakeRecAto", "TakePlayMae", "TakePlayAto"}));
  EXPECT_FALSE(design::take_button_picture("TakeRec"));
  EXPECT_FALSE(design::take_button_picture(""));
  // The on face is coloured where the idle face is white.
  const host::PictureRef idle = design::take_button_picture("TakeRecMae");
  const host::PictureRef on = design::take_button_picture("TakeRecAto");
  EXPECT_GT(px(idle, 72, 30).g, 200);
  EXPECT_LT(px(on, 72, 30).g, 150);
}

}  // namespace
