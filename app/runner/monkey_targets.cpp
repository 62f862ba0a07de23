/*
 * Finds what can be pressed on the screen right now. press_targets walks the world for active
 * objects with press wiring, asks it what a press at each one's rounded centre would hit, and
 * keeps those that answer with themselves. group_of sorts them by tag and name, and the layout
 * rectangle, where there is one, supplies area and half size.
 */
#include "app/runner/monkey_targets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/headless.h"
#include "host/ui.h"

namespace app {

namespace {

float on_grid(float v) { return std::round(v * 1000.0F) / 1000.0F; }

PressTarget::Group group_of(const host::Object& o) {
  const std::string& name = o.name();
  // The order of the tests settles overlaps: a Key_ tag wins over the name, and a name such as
  // ONVolume counts as Navigation.
  if (o.tag().rfind("Key_", 0) == 0) {
    return PressTarget::Group::Key;
  }
  // The navigators' buttons carry their handlers' names (ONTitle, ONSceneA1, ...).
  if (name.rfind("ON", 0) == 0) {
    return PressTarget::Group::Navigation;
  }
  if (name.find("Lock") != std::string::npos || name.find("Parent") != std::string::npos ||
      name.find("Volume") != std::string::npos) {
    return PressTarget::Group::Parents;
  }
  return PressTarget::Group::Button;
}

}  // namespace

std::vector<PressTarget> press_targets(host::World& world) {
  std::vector<host::Object> wired;
  world.for_each_object([&](host::Object o, int /*depth*/) {
    if (o.active_in_hierarchy() && world.has_press_wiring(o)) {
      wired.push_back(o);
    }
  });
  std::vector<PressTarget> out;
  for (const host::Object& o : wired) {
    const host::Vec2 c = host::centre_of(o);
    const host::Vec2 p{on_grid(c.x), on_grid(c.y)};
    if (world.press_target(p) == o) {
      const auto* rect = o.get<host::LayoutRect>();
      const float area = rect != nullptr ? std::max(1.0F, rect->size.x * rect->size.y) : 1.0F;
      host::Vec2 half{};
      if (rect != nullptr) {
        // The rectangle's middle relative to its pivot: size 4 by 2 with pivot (0, 0) gives (2,
        // 1). Measuring between transformed points keeps half right under rotation and scale.
        const host::Vec3 mid{(0.5F - rect->pivot.x) * rect->size.x, (0.5F - rect->pivot.y) * rect->size.y, 0};
        const host::Vec3 a = o.world_transform().apply(mid);
        const host::Vec3 x = o.world_transform().apply({mid.x + rect->size.x / 2, mid.y, 0});
        const host::Vec3 y = o.world_transform().apply({mid.x, mid.y + rect->size.y / 2, 0});
        half = {std::hypot(x.x - a.x, x.y - a.y), std::hypot(y.x - a.x, y.y - a.y)};
      }
      out.push_back({p, group_of(o), area, half});
    }
  }
  return out;
}

}  // namespace app
