#include "host/world.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "host/collider.h"

namespace host {

namespace {
struct ColliderShape {
  float min_x, max_x, min_y, max_y;
  Vec2 centre;
  float radius;  // > 0 for circles
  std::uint32_t node;
  std::uint32_t generation;
};

bool overlaps(const ColliderShape& a, const ColliderShape& b) {
  if (a.max_x < b.min_x || b.max_x < a.min_x || a.max_y < b.min_y || b.max_y < a.min_y) {
    return false;
  }
  if (a.radius > 0 && b.radius > 0) {
    const float dx = a.centre.x - b.centre.x;
    const float dy = a.centre.y - b.centre.y;
    const float r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
  }
  const ColliderShape* circle = a.radius > 0 ? &a : (b.radius > 0 ? &b : nullptr);
  if (circle == nullptr) {
    return true;
  }
  const ColliderShape& box = circle == &a ? b : a;
  const float cx = std::clamp(circle->centre.x, box.min_x, box.max_x);
  const float cy = std::clamp(circle->centre.y, box.min_y, box.max_y);
  const float dx = circle->centre.x - cx;
  const float dy = circle->centre.y - cy;
  return dx * dx + dy * dy <= circle->radius * circle->radius;
}

// A pair of objects, each with its generation, so an index reused by a new object is a new pair.
std::pair<std::uint64_t, std::uint64_t> pair_key(const ColliderShape& a, const ColliderShape& b) {
  const std::uint64_t ka = (static_cast<std::uint64_t>(a.node) << 32U) | a.generation;
  const std::uint64_t kb = (static_cast<std::uint64_t>(b.node) << 32U) | b.generation;
  return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}
}  // namespace

void World::trigger_phase() {
  std::vector<ColliderShape> shapes;
  std::erase_if(collider_slots_, [this](const std::pair<std::uint32_t, std::uint32_t>& c) {
    return component_at(c.first, c.second) == nullptr;
  });
  for (const auto& [slot, generation] : collider_slots_) {
    const ComponentSlot& s = slots_[slot];
    if (!s.component || s.removing) {
      continue;
    }
    const auto* box = dynamic_cast<const BoxCollider2D*>(s.component.get());
    const auto* circle = box == nullptr ? dynamic_cast<const CircleCollider2D*>(s.component.get()) : nullptr;
    if (box == nullptr && circle == nullptr) {
      continue;
    }
    const std::uint32_t index = s.component->object_index_;
    if (!lookup_candidate(index)) {
      continue;
    }
    const Affine w = node_world_transform(index);
    ColliderShape shape{};
    shape.node = index;
    shape.generation = nodes_[index].generation;
    if (box != nullptr) {
      // The box's world footprint: bounds of its four transformed corners.
      const Vec2 h{box->size.x / 2, box->size.y / 2};
      shape.min_x = shape.min_y = 1e30F;
      shape.max_x = shape.max_y = -1e30F;
      for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
        const Vec3 p = w.apply({box->offset.x + corner.x, box->offset.y + corner.y, 0});
        shape.min_x = std::min(shape.min_x, p.x);
        shape.max_x = std::max(shape.max_x, p.x);
        shape.min_y = std::min(shape.min_y, p.y);
        shape.max_y = std::max(shape.max_y, p.y);
      }
      shape.radius = 0;
    } else {
      const Vec3 c = w.apply({circle->offset.x, circle->offset.y, 0});
      const float sx = std::sqrt(w.ax.x * w.ax.x + w.ax.y * w.ax.y);
      const float sy = std::sqrt(w.ay.x * w.ay.x + w.ay.y * w.ay.y);
      const float r = std::max(circle->radius * std::max(sx, sy), 1e-6F);
      shape.centre = {c.x, c.y};
      shape.radius = r;
      shape.min_x = c.x - r;
      shape.max_x = c.x + r;
      shape.min_y = c.y - r;
      shape.max_y = c.y + r;
    }
    shapes.push_back(shape);
  }
  // Sweep along x so that a thousand effects cost n log n, not n squared.
  std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.min_x < b.min_x; });
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<ColliderShape, ColliderShape>> began;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size() && shapes[j].min_x <= shapes[i].max_x; ++j) {
      if (shapes[i].node == shapes[j].node || !overlaps(shapes[i], shapes[j])) {
        continue;
      }
      const auto key = pair_key(shapes[i], shapes[j]);
      if (!now.insert(key).second) {
        continue;
      }
      if (!contacts_.contains(key)) {
        began.emplace_back(shapes[i], shapes[j]);
      }
    }
  }
  contacts_ = std::move(now);
  for (const auto& [a, b] : began) {
    const Object oa = handle(a.node);
    const Object ob = handle(b.node);
    for (const auto& [self, other] : {std::pair{oa, ob}, std::pair{ob, oa}}) {
      const Node* n = node(self.index_, self.generation_);
      if (n == nullptr || n->removing) {
        continue;
      }
      const std::vector<std::uint32_t> components = n->components;
      for (const std::uint32_t slot : components) {
        Component* c = slots_[slot].component.get();
        if (c != nullptr && !slots_[slot].removing) {
          c->on_trigger_enter(other);
        }
      }
    }
  }
}

}  // namespace host
