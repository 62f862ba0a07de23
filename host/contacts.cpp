/*
 * Finds trigger colliders that have begun to overlap and tells both objects. The trigger phase
 * drops stale colliders, hands the footprints of the rest to the tracker, and reports the pairs it
 * returns. The tracker remembers the last check's overlaps, so a lasting contact is reported once,
 * and again only after a check in which the pair was apart.
 */
#include "host/world.h"

#include <algorithm>

#include "host/collider.h"
#include "host/contacts.h"

namespace host {

namespace detail {

namespace {

bool overlaps(const ColliderFootprint& a, const ColliderFootprint& b) {
  // Strict comparisons, so shapes whose edges just touch count as overlapping.
  if (a.max_x < b.min_x || b.max_x < a.min_x || a.max_y < b.min_y || b.max_y < a.min_y) {
    return false;
  }
  if (a.radius > 0 && b.radius > 0) {
    const float dx = a.centre.x - b.centre.x;
    const float dy = a.centre.y - b.centre.y;
    const float r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
  }
  const ColliderFootprint* circle = a.radius > 0 ? &a : (b.radius > 0 ? &b : nullptr);
  if (circle == nullptr) {
    return true;
  }
  const ColliderFootprint& box = circle == &a ? b : a;
  // Clamping the circle's centre to the box gives the box's nearest point; a centre inside the box
  // gives distance zero.
  const float cx = std::clamp(circle->centre.x, box.min_x, box.max_x);
  const float cy = std::clamp(circle->centre.y, box.min_y, box.max_y);
  const float dx = circle->centre.x - cx;
  const float dy = circle->centre.y - cy;
  return dx * dx + dy * dy <= circle->radius * circle->radius;
}

}  // namespace

void ContactTracker::add(const ColliderFootprint& footprint, Key object) {
  shapes_.push_back({footprint, object});
}

const std::vector<std::pair<ContactTracker::Key, ContactTracker::Key>>& ContactTracker::update() {
  // Sweep along x so that a thousand effects cost n log n, not n squared.
  std::sort(shapes_.begin(), shapes_.end(),
            [](const Shape& a, const Shape& b) { return a.f.min_x < b.f.min_x; });
  now_.clear();
  began_.clear();
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    // Sorting by left edge lets the inner loop stop at the first shape that starts beyond this
    // one's right edge.
    for (std::size_t j = i + 1; j < shapes_.size() && shapes_[j].f.min_x <= shapes_[i].f.max_x; ++j) {
      const Key a = shapes_[i].object;
      const Key b = shapes_[j].object;
      // Equal keys are two colliders of the same object, which never contact each other.
      if (a == b || !overlaps(shapes_[i].f, shapes_[j].f)) {
        continue;
      }
      // Ordered by key, because the sweep order of a pair can flip between checks as the objects
      // move.
      const auto pair = a < b ? std::pair{a, b} : std::pair{b, a};
      // The insert succeeds once per pair, so objects with several overlapping colliders still
      // give one report.
      if (now_.insert(pair).second && !overlapping_.contains(pair)) {
        began_.emplace_back(shapes_[i].object, shapes_[j].object);
      }
    }
  }
  overlapping_.swap(now_);
  shapes_.clear();
  return began_;
}

}  // namespace detail

void World::trigger_phase() {
  // Must come first: the loop below dereferences the component of each remaining slot.
  std::erase_if(collider_slots_, [this](const std::pair<std::uint32_t, std::uint32_t>& c) {
    return component_at(c.first, c.second) == nullptr;
  });
  for (const auto& [slot, generation] : collider_slots_) {
    const ComponentSlot& s = slots_[slot];
    const std::uint32_t index = s.component->object_index_;
    if (s.removing || !lookup_candidate(index)) {
      continue;
    }
    const auto& collider = static_cast<const Collider2D&>(*s.component);
    contacts_.add(collider.footprint(node_world_transform(index)),
                  detail::ContactTracker::key(index, nodes_[index].generation));
  }
  const auto began = contacts_.update();  // a copy: a report may start the next check
  for (const auto& [a, b] : began) {
    const Object oa = handle(static_cast<std::uint32_t>(a >> 32U));
    const Object ob = handle(static_cast<std::uint32_t>(b >> 32U));
    report_contact(oa, ob);
    report_contact(ob, oa);
  }
}

void World::report_contact(Object self, Object other) {
  // Looked up for each report, since an earlier one may have removed the object.
  const Node* n = node(self.index_, self.generation_);
  if (n == nullptr || n->removing) {
    return;
  }
  // Copied because a handler may change the object's components; each slot is checked again before
  // its call.
  const std::vector<std::uint32_t> components = n->components;
  for (const std::uint32_t slot : components) {
    Component* c = slots_[slot].component.get();
    if (c != nullptr && !slots_[slot].removing) {
      c->on_trigger_enter(other);
    }
  }
}

}  // namespace host
