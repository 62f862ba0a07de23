#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "scenery/raycast_mask.h"

namespace {

using host::Object;
using host::Vec2;

// A texture whose alpha is given per pixel, row 0 at the bottom.
std::shared_ptr<host::Texture> texture_of(int width, int height, const std::vector<std::uint8_t>& alpha,
                                          bool readable = true) {
  auto t = std::make_shared<host::Texture>();
  t->width = width;
  t->height = height;
  t->readable = readable;
  t->name = "mask";
  t->rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    t->rgba[i * 4 + 3] = alpha[i];
  }
  return t;
}

// One masked image at the world origin, with a camera of one pixel per world unit so that the points
// given below reach the mask unrounded.
class MaskMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    h->camera() = host::Camera{1024, 1024, 512};
    h->build([&](host::World& w) {
      Object o = w.create("Masked");
      rect = &o.add<host::LayoutRect>();
      image = &o.add<host::Image>();
      mask = &o.add<RaycastMask>();
    });
    h.step();
  }

  // Shows a picture lying at `where` in a texture of width x height, with a nine-slice border.
  void show(int width, int height, host::RectF where, host::Border border, host::ImageType type) {
    picture = host::Picture{"probe", nullptr, where, border, {0.5F, 0.5F}};
    image->type = type;
    for (int axis = 0; axis < 2; ++axis) {
      planes[axis].clear();
      for (int bit = 0; bit < kBits; ++bit) {
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            const int v = axis == 0 ? x : y;
            alpha[static_cast<std::size_t>(y) * width + x] = ((v >> bit) & 1) != 0 ? 255 : 0;
          }
        }
        planes[axis].push_back(texture_of(width, height, alpha));
      }
    }
  }

  // The texture pixel that the mask reads for a point given from the rectangle's lower-left corner,
  // found one bit at a time: bit plane b is opaque exactly where bit b of the coordinate is set.
  std::pair<int, int> pixel_read(Vec2 from_corner) {
    const Vec2 local{from_corner.x - rect->pivot.x * rect->size.x,
                     from_corner.y - rect->pivot.y * rect->size.y};
    const Vec2 screen = h->camera().world_to_screen(local);
    int xy[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
      for (int bit = 0; bit < kBits; ++bit) {
        auto p = std::make_shared<host::Picture>(picture);
        p->texture = planes[axis][static_cast<std::size_t>(bit)];
        image->picture = p;
        // Half of the probes go without a camera: the mask then uses the world's.
        if (mask->hit_test(screen, bit % 2 == 0 ? &h->camera() : nullptr)) {
          xy[axis] |= 1 << bit;
        }
      }
    }
    return {xy[0], xy[1]};
  }

  struct Case {
    Vec2 from_corner;
    std::pair<int, int> pixel;
  };
  void expect_reads(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "point (" << c.from_corner.x << ", " << c.from_corner.y << ")");
      EXPECT_EQ(pixel_read(c.from_corner), c.pixel);
    }
  }

  static constexpr int kBits = 9;
  host::HeadlessHost h;
  host::LayoutRect* rect = nullptr;
  host::Image* image = nullptr;
  RaycastMask* mask = nullptr;
  host::Picture picture;
  std::vector<std::shared_ptr<host::Texture>> planes[2];
};

TEST_F(MaskMapping, StretchedOverTheRectangleInEveryModeButNineSlice) {
  for (const host::ImageType type :
       {host::ImageType::Simple, host::ImageType::Tiled, host::ImageType::Filled}) {
    SCOPED_TRACE(static_cast<int>(type));
    rect->size = {100, 100};
    rect->pivot = {0.5F, 0.5F};
    show(200, 200, {0, 0, 200, 200}, {}, type);
    expect_reads({
        {{50, 50}, {100, 100}},  // the centre
        {{0, 0}, {0, 0}},        // local (-50, -50)
        {{0.25F, 99.75F}, {0, 199}},
        {{37.3F, 12.6F}, {74, 25}},
        {{100, 100}, {199, 199}},  // one past the texture: the host clamps to its edge
    });
  }
}

TEST_F(MaskMapping, StretchedPictureInsideAnAtlasWithACornerPivot) {
  rect->size = {80, 40};
  rect->pivot = {0, 0};
  show(128, 128, {16, 32, 64, 64}, {}, host::ImageType::Simple);
  expect_reads({
      {{0, 0}, {16, 32}},
      {{40, 20}, {48, 64}},
      {{79.9F, 39.9F}, {79, 95}},
  });
}

TEST_F(MaskMapping, NineSliceKeepsBordersAndStretchesTheMiddle) {
  rect->size = {100, 60};
  rect->pivot = {0.5F, 0.5F};
  // Borders left 10, bottom 6, right 12, top 8 around a picture at (20, 10) of 64 x 32.
  show(128, 64, {20, 10, 64, 32}, {10, 6, 12, 8}, host::ImageType::Sliced);
  expect_reads({
      // x across the zones, y in the middle (30 -> 10 + 6 + 24/46 * 18)
      {{0, 30}, {20, 25}},
      {{9.5F, 30}, {29, 25}},  // left border: floor(T.x + 9.5)
      {{10, 30}, {30, 25}},    // the middle starts at the border line
      {{49, 30}, {51, 25}},    // 20 + 10 + 39/78 * 42
      {{88, 30}, {72, 25}},    // the far border line is still the middle
      {{95, 30}, {79, 25}},    // right border: 20 + 64 - (100 - 95)
      {{100, 30}, {84, 25}},
      // y across the zones
      {{49, 5.5F}, {51, 15}},
      {{49, 6}, {51, 16}},
      {{49, 52}, {51, 34}},
      {{49, 55}, {51, 37}},
      {{49, 60}, {51, 42}},
  });
  // The same picture drawn plainly is stretched as a whole.
  image->type = host::ImageType::Simple;
  expect_reads({{{9.5F, 5.5F}, {26, 12}}});
}

TEST_F(MaskMapping, NineSliceNarrowerThanItsBordersTestsTheNearBorderStrictlyFirst) {
  rect->size = {15, 60};
  rect->pivot = {0.5F, 0.5F};
  show(128, 64, {20, 10, 64, 32}, {10, 6, 10, 8}, host::ImageType::Sliced);
  expect_reads({
      {{9.5F, 30}, {29, 25}},  // below the near border: left zone, though also past the far one
      {{10, 30}, {79, 25}},    // on the near border line: not the left zone, so 20 + 64 - (15 - 10)
  });
}

TEST_F(MaskMapping, OnlyAFullyTransparentPixelLetsThePressPass) {
  rect->size = {30, 10};
  rect->pivot = {0, 0};
  image->picture = host::make_picture("alphas", texture_of(3, 1, {0, 1, 255}));
  const struct {
    float x;
    bool hit;
  } kCases[] = {{5, false}, {15, true}, {25, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(mask->hit_test(h->camera().world_to_screen({c.x, 5}), nullptr), c.hit);
  }
}

// ---- on the host's press path

// Counts the presses wired to it.
class PressCounter : public host::Behaviour<PressCounter> {
 public:
  int presses = 0;
  void Pressed() { ++presses; }
};

// The screen layer with a wide picture "Below" and a masked button "Star" over it, both wired. The
// star's picture is two pixels wide: the left one transparent, the right one opaque.
class MaskedButton : public ::testing::Test {
 protected:
  void SetUp() override {
    h->build([&](host::World& w) {
      Object canvas = w.create("Canvas");
      canvas.set_local_scale({0.01F, 0.01F, 0.01F});
      below = add_wired(w, canvas, "Below", {400, 400});
      star = add_wired(w, canvas, "Star", {200, 200});
      star.get<host::Image>()->picture = host::make_picture("half", texture_of(2, 1, {0, 255}));
      star.add<RaycastMask>();
    });
    h.step();
  }
  static Object add_wired(host::World& w, Object parent, const std::string& name, Vec2 size) {
    Object o = w.create(name, parent);
    o.add<host::LayoutRect>().size = size;
    o.add<host::Image>();
    auto& counter = o.add<PressCounter>();
    w.on_press(o, &counter, &PressCounter::Pressed);
    return o;
  }
  int presses(Object o) const { return o.get<PressCounter>()->presses; }

  // World points over the star's transparent and opaque halves.
  const Vec2 kClear{-0.5F, 0.2F};
  const Vec2 kOpaque{0.5F, -0.2F};
  host::HeadlessHost h;
  Object below;
  Object star;
};

TEST_F(MaskedButton, TransparentPixelsPassThePressToTheImageBelow) {
  EXPECT_EQ(h.press_at(kClear), below);
  h.release();
  EXPECT_EQ(h.press_at(kOpaque), star);
  h.release();
  EXPECT_EQ(presses(below), 1);
  EXPECT_EQ(presses(star), 1);
  // A new picture changes the hit shape at once.
  star.get<host::Image>()->picture = host::make_picture("mirrored", texture_of(2, 1, {255, 0}));
  EXPECT_EQ(h.press_at(kClear), star);
  h.release();
  EXPECT_EQ(h.press_at(kOpaque), below);
}

TEST_F(MaskedButton, NothingToReadTakesThePressLikeThePlainRectangle) {
  const host::PictureRef kNothing[] = {nullptr, host::make_picture("no texture", nullptr)};
  for (const host::PictureRef& p : kNothing) {
    SCOPED_TRACE(p ? "picture without a texture" : "no picture");
    star.get<host::Image>()->picture = p;
    EXPECT_EQ(h.press_at(kClear), star);
    h.release();
    EXPECT_NE(star.get<RaycastMask>(), nullptr);
  }
  EXPECT_EQ(presses(star), 2);
  EXPECT_EQ(presses(below), 0);
}

TEST_F(MaskedButton, UnreadableTextureRemovesTheMaskAfterOneTest) {
  star.get<host::Image>()->picture =
      host::make_picture("locked", texture_of(2, 1, {0, 255}, /*readable=*/false));
  // The one test answers false even over an opaque pixel, and the mask takes itself off.
  EXPECT_EQ(h.press_at(kOpaque), below);
  h.release();
  EXPECT_EQ(star.get<RaycastMask>(), nullptr);
  bool logged = false;
  for (const std::string& line : h.log_lines()) {
    logged = logged || line.find("not readable") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  // From now on the rectangle alone decides, transparent pixels included.
  EXPECT_EQ(h.press_at(kClear), star);
  h.release();
  h.step();
  EXPECT_EQ(h.press_at(kClear), star);
  h.release();
  EXPECT_EQ(h.press_at(kOpaque), star);
  EXPECT_EQ(presses(star), 3);
  EXPECT_EQ(presses(below), 1);
}

}  // namespace
