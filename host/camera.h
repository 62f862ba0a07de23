#pragma once

#include <algorithm>

#include "host/math.h"

namespace host {

// The orthographic camera of the world. The design area (y from -half_height to +half_height, x by 16:9)
// is always in view whole: a taller screen (4:3) shows more world above and below it, a wider one
// (19.5:9) more at the sides. Nothing in the world moves or scales with the screen's shape.
// Screen points are pixels with the origin at the lower-left corner, y up.
struct Camera {
  static constexpr float kDesignAspect = 16.0F / 9.0F;

  float screen_width = 1920;
  float screen_height = 1080;
  float half_height = 5;

  float units_per_pixel() const {
    return std::max(2 * half_height / screen_height, 2 * half_height * kDesignAspect / screen_width);
  }
  // Half the world width and height the screen shows (at least the design area's).
  Vec2 visible_half_extent() const {
    return {screen_width / 2 * units_per_pixel(), screen_height / 2 * units_per_pixel()};
  }
  Vec2 screen_to_world(Vec2 s) const {
    return {(s.x - screen_width / 2) * units_per_pixel(), (s.y - screen_height / 2) * units_per_pixel()};
  }
  Vec2 world_to_screen(Vec2 w) const {
    return {w.x / units_per_pixel() + screen_width / 2, w.y / units_per_pixel() + screen_height / 2};
  }
};

}  // namespace host
