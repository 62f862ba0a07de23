/*
 * Turns colliders into world-space footprints for the contact check. Both shapes apply their
 * offset before the world transform, so it turns and scales with the object.
 */
#include "host/collider.h"

#include <algorithm>
#include <cmath>

namespace host {

// A rotated box gets the larger upright bounds around it: a unit box turned 45 degrees reaches
// about 0.707 each way.
ColliderFootprint BoxCollider2D::footprint(const Affine& world) const {
  // The box's world footprint: bounds of its four transformed corners.
  ColliderFootprint f;
  const Vec2 h{size.x / 2, size.y / 2};
  f.min_x = f.min_y = 1e30F;
  f.max_x = f.max_y = -1e30F;
  for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
    const Vec3 p = world.apply({offset.x + corner.x, offset.y + corner.y, 0});
    f.min_x = std::min(f.min_x, p.x);
    f.max_x = std::max(f.max_x, p.x);
    f.min_y = std::min(f.min_y, p.y);
    f.max_y = std::max(f.max_y, p.y);
  }
  return f;
}

ColliderFootprint CircleCollider2D::footprint(const Affine& world) const {
  ColliderFootprint f;
  const Vec3 c = world.apply({offset.x, offset.y, 0});
  const float sx = std::sqrt(world.ax.x * world.ax.x + world.ax.y * world.ax.y);
  const float sy = std::sqrt(world.ay.x * world.ay.x + world.ay.y * world.ay.y);
  // The larger axis scale wins, and the floor keeps the radius above zero, which is how the
  // contact check recognises a circle.
  const float r = std::max(radius * std::max(sx, sy), 1e-6F);
  f.centre = {c.x, c.y};
  f.radius = r;
  f.min_x = c.x - r;
  f.max_x = c.x + r;
  f.min_y = c.y - r;
  f.max_y = c.y + r;
  return f;
}

}  // namespace host
