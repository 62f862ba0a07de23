/*
 * Maps points between the screen and a layout rectangle, and moves or grows rectangles as the
 * camera's view changes. A hit test takes two steps: screen_to_local gives a point relative to the
 * pivot, then contains_local checks it against the size. ScreenAnchor::follow applies only the
 * change in extra view since its last move, which applied_ records, so shifts made by other code
 * in between are kept.
 */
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
  // Cramer's rule on the 2x2 part: with axes (2, 0) and (0, 4), det is 8 and an offset of (6, 4)
  // maps to (3, 1).
  return Vec2{(dx * t.ay.y - dy * t.ay.x) / det, (dy * t.ax.x - dx * t.ax.y) / det};
}

void ScreenAnchor::follow() {
  auto* rect = object().get<LayoutRect>();
  if (rect == nullptr) {
    return;
  }
  const Camera& camera = world().camera();
  const Vec2 visible = camera.visible_half_extent();
  const Vec2 extra{visible.x - camera.half_height * Camera::kDesignAspect, visible.y - camera.half_height};
  if (extra.x == applied_.x && extra.y == applied_.y) {
    return;
  }
  // World units to the rectangle's (parent's) units.
  const Affine parent = object().parent().world_transform();
  const float sx = parent.ax.x != 0 ? parent.ax.x : 1;
  const float sy = parent.ay.y != 0 ? parent.ay.y : 1;
  const Vec2 change{extra.x - applied_.x, extra.y - applied_.y};
  applied_ = extra;
  if (fill) {
    rect->size = {rect->size.x + 2 * change.x / sx, rect->size.y + 2 * change.y / sy};
    return;
  }
  const Vec2 p = rect->anchored_position();
  rect->set_anchored_position(
      {p.x + (2 * anchor.x - 1) * change.x / sx, p.y + (2 * anchor.y - 1) * change.y / sy});
}

bool LayoutRect::contains_local(Vec2 local) const {
  // With size 100 and pivot 0.5 the range is -50 to 50, edges included.
  const float left = -pivot.x * size.x;
  const float bottom = -pivot.y * size.y;
  return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

}  // namespace host
