#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/camera.h"

namespace {

// Screens of every common shape see the whole 16:9 area (x ±8.89, y ±5) and more world around it.
struct Shape {
  const char* name;
  float width, height;            // pixels
  float half_width, half_height;  // world units the screen shows either side of the centre
};

class CameraShape : public ::testing::TestWithParam<Shape> {};

TEST_P(CameraShape, ShowsTheWholeDesignAreaAndMoreAroundIt) {
  const Shape& s = GetParam();
  host::Camera camera;
  camera.screen_width = s.width;
  camera.screen_height = s.height;
  const host::Vec2 half = camera.visible_half_extent();
  EXPECT_NEAR(half.x, s.half_width, 1e-3F);
  EXPECT_NEAR(half.y, s.half_height, 1e-3F);
  // The screen's corners are the visible area's corners; the world origin stays at the screen's centre.
  const host::Vec2 low = camera.screen_to_world({0, 0});
  const host::Vec2 high = camera.screen_to_world({s.width, s.height});
  EXPECT_NEAR(low.x, -s.half_width, 1e-3F);
  EXPECT_NEAR(low.y, -s.half_height, 1e-3F);
  EXPECT_NEAR(high.x, s.half_width, 1e-3F);
  EXPECT_NEAR(high.y, s.half_height, 1e-3F);
  const host::Vec2 centre = camera.world_to_screen({0, 0});
  EXPECT_NEAR(centre.x, s.width / 2, 1e-3F);
  EXPECT_NEAR(centre.y, s.height / 2, 1e-3F);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraShape,
                         ::testing::Values(Shape{"16:9", 1920, 1080, 8.8889F, 5.0F},
                                           Shape{"4:3", 1024, 768, 8.8889F, 6.6667F},
                                           Shape{"4:3 twice the pixels", 2048, 1536, 8.8889F, 6.6667F},
                                           Shape{"16:10", 1280, 800, 8.8889F, 5.5556F},
                                           Shape{"19.5:9", 2340, 1080, 10.8333F, 5.0F}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                           }
                           return name;
                         });

}  // namespace
