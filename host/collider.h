#pragma once

#include "host/component.h"
#include "host/math.h"

namespace host {

// Where a trigger collider lies in the world, for the contact check: its axis-aligned bounds, and for a
// circle its centre and radius.
struct ColliderFootprint {
  float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  Vec2 centre;
  float radius = 0;  // > 0 for circles
};

// A 2D trigger collider: joins the world's contact list when it is added to an object.
class Collider2D : public Component {
 public:
  virtual ColliderFootprint footprint(const Affine& world) const = 0;

 protected:
  std::uint8_t roles() const override { return detail::kColliderRole; }
};

// 2D trigger colliders in the object's local units, scaled by the object's world scale.
class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};
  Vec2 offset{};

  ColliderFootprint footprint(const Affine& world) const override;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5F;
  Vec2 offset{};

  ColliderFootprint footprint(const Affine& world) const override;
};

}  // namespace host
