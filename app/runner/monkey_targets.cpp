#include "app/runner/monkey_targets.h"

#include <cmath>
#include <string>

#include "host/headless.h"

namespace app {

namespace {

float on_grid(float v) { return std::round(v * 1000.0F) / 1000.0F; }

PressTarget::Group group_of(const host::Object& o) {
  const std::string& name = o.name();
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
      out.push_back({p, group_of(o)});
    }
  }
  return out;
}

}  // namespace app
