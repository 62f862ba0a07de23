#include "host/ui.h"

#include <cmath>

#include "host/world.h"

namespace host {

Vec2 LayoutRect::anchored_position() const {
  const Vec3 p = object().local_position();
  return {p.x, p.y};
}

void LayoutRect::set_anchored_position(Vec2 p) {
  Object o = object();
  o.set_local_position({p.x, p.y, o.local_position().z});
}

std::optional<Vec2> LayoutRect::screen_to_local(Vec2 screen_point, const Camera* camera) const {
  if (!attached()) {
    return std::nullopt;
  }
  const Camera& cam = camera != nullptr ? *camera : world().camera();
  const Vec2 w = cam.screen_to_world(screen_point);
  // Only the screen plane matters: invert the 2D part, so a zero depth scale (a pad squashed flat
  // in z) still maps.
  const Affine t = object().world_transform();
  const float det = t.ax.x * t.ay.y - t.ay.x * t.ax.y;
  if (std::fabs(det) < 1e-20F) {
    return std::nullopt;
  }
  const float dx = w.x - t.t.x;
  const float dy = w.y - t.t.y;
  return Vec2{(dx * t.ay.y - dy * t.ay.x) / det, (dy * t.ax.x - dx * t.ax.y) / det};
}

bool LayoutRect::contains_local(Vec2 local) const {
  const float left = -pivot.x * size.x;
  const float bottom = -pivot.y * size.y;
  return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

}  // namespace host
