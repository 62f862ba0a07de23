/*
 * Turns presses, slides and releases into calls on the wires of scene objects. A press is
 * hit-tested against the hierarchy, climbs from the object hit to the nearest one with wires,
 * passes the press filter and is recorded under its pointer before the press wires run. A release
 * goes by that record rather than by position, so the object that took the press hears it wherever
 * the pointer has moved.
 */
#include "host/world.h"

#include "host/hierarchy_walk.h"
#include "host/ui.h"

namespace host {

namespace {

// Names the pointer being handled while its wires run; a handler that presses another pointer (a test's
// script) gets the outer one back afterwards.
class PointerScope {
 public:
  // outer_ has to read the slot before the body overwrites it; nested scopes then unwind from 1 to
  // 2 and back to 1.
  PointerScope(int& slot, int pointer) : slot_(slot), outer_(slot) { slot_ = pointer; }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;
  ~PointerScope() { slot_ = outer_; }

 private:
  int& slot_;
  int outer_;
};

}  // namespace

void World::send_message(Object object, std::string_view name) {
  const Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return;
  }
  // Copied because on_message may change the scene and this node with it; a slot emptied or being
  // removed meanwhile is skipped below.
  const std::vector<std::uint32_t> components = n->components;
  for (const std::uint32_t slot : components) {
    Component* c = slots_[slot].component.get();
    if (c != nullptr && !slots_[slot].removing) {
      c->on_message(name);
    }
  }
}

// Release wires alone are enough: the object has to take the press to be held, or it would not
// hear the release.
bool World::has_press_wiring(Object object) const {
  const Node* n = node(object.index_, object.generation_);
  return n != nullptr && (!n->press.empty() || !n->release.empty());
}

// By value on purpose: a handler may create objects, which moves the node that holds the wires.
void World::call_wires(std::vector<Wire> wires) {  // NOLINT(performance-unnecessary-value-param)
  for (const Wire& w : wires) {
    if (Component* c = component_at(w.slot, w.generation)) {
      w.call(*c);
    }
  }
}

bool World::accepts_press(std::uint32_t index, Vec2 screen_point) const {
  const Image* image = with_role<Image>(index, detail::kImageRole);
  const Text* text = with_role<Text>(index, detail::kTextRole);
  const bool image_target = image != nullptr && image->raycast_target;
  const bool text_target = text != nullptr && text->raycast_target;
  const LayoutRect* rect = with_role<LayoutRect>(index, detail::kLayoutRole);
  if ((!image_target && !text_target) || rect == nullptr) {
    return false;
  }
  const std::optional<Vec2> local = rect->screen_to_local(screen_point, &camera_);
  if (!local || !rect->contains_local(*local)) {
    return false;
  }
  // One refusal rejects the point. The role bit is tested before the cast, which is valid only for
  // a component that is a HitTestHook.
  for (const std::uint32_t slot : nodes_[index].components) {
    const ComponentSlot& s = slots_[slot];
    if ((s.roles & detail::kHitTestRole) != 0 && !s.removing &&
        !static_cast<HitTestHook&>(*s.component).hit_test(screen_point, &camera_)) {
      return false;
    }
  }
  return true;
}

Object World::hit_test_world(Vec2 world_point) {
  std::vector<std::uint32_t>& order = hit_order_;
  order.clear();
  visit_hierarchy([&](std::uint32_t index, int) { order.push_back(index); });
  const Vec2 screen = camera_.world_to_screen(world_point);
  // Backwards, so the object visited last wins where several overlap.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (lookup_candidate(*it) && accepts_press(*it, screen)) {
      return handle(*it);
    }
  }
  return {};
}

Object World::press_target(Vec2 world_point) {
  // The press goes to the nearest object, itself or an ancestor, that has a handler wired.
  for (Object o = hit_test_world(world_point); o; o = o.parent()) {
    if (has_press_wiring(o)) {
      return o;
    }
  }
  return {};
}

Object World::press_world(Vec2 world_point, int pointer, float volume) {
  // A pointer that is still down lifts before it presses again, as a touch system would: otherwise what it
  // held would never hear its release.
  if (pointers_.contains(pointer)) {
    release(pointer);
  }
  ++presses_routed_;
  Object target = press_target(world_point);
  if (target && press_filter_ && !press_filter_(target)) {
    target = {};
  }
  // Stored even when the target is empty, so the pointer counts as down, and before the wires run,
  // so a handler can already find or release it.
  pointers_[pointer] = target;
  if (target) {
    const PointerScope scope(input_pointer_, pointer);
    audio_.set_input_volume(volume);
    call_wires(node(target.index_, target.generation_)->press);
    audio_.set_input_volume(1.0F);
  }
  return target;
}

Object World::press_screen(Vec2 screen_point, int pointer) {
  return press_world(camera_.screen_to_world(screen_point), pointer);
}

void World::release(int pointer) {
  const auto it = pointers_.find(pointer);
  if (it == pointers_.end()) {
    return;
  }
  const Object target = it->second;
  // Erased before the wires run, so a handler that releases or presses this pointer again does not
  // release the same hold twice.
  pointers_.erase(it);
  if (const Node* n = node(target.index_, target.generation_)) {
    const PointerScope scope(input_pointer_, pointer);
    call_wires(n->release);
  }
}

void World::slide_world(Vec2 world_point, int pointer) {
  const Object held = pressed_object(pointer);
  // A pointer that holds nothing stays down. Comparing press targets rather than raw hits lets a
  // finger move between a wired object and its unwired child without releasing.
  if (held && !(press_target(world_point) == held)) {
    release(pointer);
  }
}

void World::slide_screen(Vec2 screen_point, int pointer) {
  slide_world(camera_.screen_to_world(screen_point), pointer);
}

std::vector<int> World::pointers_held() const {
  std::vector<int> held;
  held.reserve(pointers_.size());
  for (const auto& [pointer, target] : pointers_) {
    held.push_back(pointer);
  }
  return held;
}

void World::release_all() {
  // Loops over a copy of the pointer ids, since release erases from pointers_; one that a handler
  // has already released is passed over.
  for (const int pointer : pointers_held()) {
    release(pointer);
  }
}

Object World::pressed_object(int pointer) const {
  const auto it = pointers_.find(pointer);
  return it == pointers_.end() ? Object{} : it->second;
}

}  // namespace host
