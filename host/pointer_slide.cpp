/*
 * Releases a pointer once the nearest wired object, at or above the one under it, is no longer
 * what it pressed.
 */
#include "host/pointer_slide.h"

namespace host {

bool slide_pointer(World& world, int pointer, Vec2 world_point) {
  const Object pressed = world.pressed_object(pointer);
  if (!pressed) {
    return false;
  }
  Object under = world.hit_test_world(world_point);
  while (under && !world.has_press_wiring(under)) {
    under = under.parent();
  }
  if (under == pressed) {
    return false;
  }
  world.release(pointer);
  return true;
}

}  // namespace host
