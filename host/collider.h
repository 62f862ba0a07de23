#pragma once

#include "host/component.h"
#include "host/math.h"

namespace host {

// 2D trigger colliders in the object's local units, scaled by the object's world scale.
class BoxCollider2D : public Behaviour<BoxCollider2D> {
 public:
  Vec2 size{1, 1};
  Vec2 offset{};
};

class CircleCollider2D : public Behaviour<CircleCollider2D> {
 public:
  float radius = 0.5F;
  Vec2 offset{};
};

}  // namespace host
