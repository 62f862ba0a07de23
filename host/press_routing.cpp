#include "host/world.h"

#include "host/hierarchy_walk.h"
#include "host/ui.h"

namespace host {

void World::send_message(Object object, std::string_view name) {
  const Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return;
  }
  const std::vector<std::uint32_t> components = n->components;
  for (const std::uint32_t slot : components) {
    Component* c = slots_[slot].component.get();
    if (c != nullptr && !slots_[slot].removing) {
      c->on_message(name);
    }
  }
}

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

Object World::hit_test_world(Vec2 world_point) {
  std::vector<std::uint32_t>& order = hit_order_;
  order.clear();
  visit_hierarchy([&](std::uint32_t index, int) { order.push_back(index); });
  const Vec2 screen = camera_.world_to_screen(world_point);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::uint32_t index = *it;
    if (!lookup_candidate(index)) {
      continue;
    }
    const Object obj = handle(index);
    const Image* image = get_component<Image>(obj);
    const Text* text = get_component<Text>(obj);
    const bool image_target = image != nullptr && image->raycast_target;
    const bool text_target = text != nullptr && text->raycast_target;
    if (!image_target && !text_target) {
      continue;
    }
    const LayoutRect* rect = get_component<LayoutRect>(obj);
    if (rect == nullptr) {
      continue;
    }
    const std::optional<Vec2> local = rect->screen_to_local(screen, &camera_);
    if (!local || !rect->contains_local(*local)) {
      continue;
    }
    bool accepted = true;
    for (const std::uint32_t slot : nodes_[index].components) {
      if (slots_[slot].removing) {
        continue;
      }
      if (auto* hook = dynamic_cast<HitTestHook*>(slots_[slot].component.get())) {
        if (!hook->hit_test(screen, &camera_)) {
          accepted = false;
          break;
        }
      }
    }
    if (accepted) {
      return obj;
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

Object World::press_world(Vec2 world_point, int pointer) {
  const Object target = press_target(world_point);
  pointers_[pointer] = target;
  if (target) {
    call_wires(node(target.index_, target.generation_)->press);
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
  pointers_.erase(it);
  if (const Node* n = node(target.index_, target.generation_)) {
    call_wires(n->release);
  }
}

void World::slide_world(Vec2 world_point, int pointer) {
  const Object held = pressed_object(pointer);
  if (held && !(press_target(world_point) == held)) {
    release(pointer);
  }
}

void World::slide_screen(Vec2 screen_point, int pointer) {
  slide_world(camera_.screen_to_world(screen_point), pointer);
}

Object World::pressed_object(int pointer) const {
  const auto it = pointers_.find(pointer);
  return it == pointers_.end() ? Object{} : it->second;
}

}  // namespace host
