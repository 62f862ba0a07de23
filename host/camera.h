#pragma once

#include "host/math.h"

namespace host {

// The orthographic camera of the world: y from -half_height to +half_height, x by the aspect.
// Screen points are pixels with the origin at the lower-left corner, y up.
struct Camera {
  float screen_width = 1920;
  float screen_height = 1080;
  float half_height = 5;

  float units_per_pixel() const { return 2 * half_height / screen_height; }
  Vec2 screen_to_world(Vec2 s) const {
    return {(s.x - screen_width / 2) * units_per_pixel(), (s.y - screen_height / 2) * units_per_pixel()};
  }
  Vec2 world_to_screen(Vec2 w) const {
    return {w.x / units_per_pixel() + screen_width / 2, w.y / units_per_pixel() + screen_height / 2};
  }
};

}  // namespace host
