#pragma once

#include "host/math.h"
#include "host/world.h"

namespace host {

// A finger that slides off what it pressed releases it; it does not press what it slides onto (a touch
// system's move event). True when the slide released the pointer.
bool slide_pointer(World& world, int pointer, Vec2 world_point);

}  // namespace host
