#include "host/ui.h"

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
  Affine inverse;
  if (!object().world_transform().inverse(inverse)) {
    return std::nullopt;
  }
  const Vec3 local = inverse.apply({w.x, w.y, 0});
  return Vec2{local.x, local.y};
}

bool LayoutRect::contains_local(Vec2 local) const {
  const float left = -pivot.x * size.x;
  const float bottom = -pivot.y * size.y;
  return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

}  // namespace host
