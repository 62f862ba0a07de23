#pragma once

#include <vector>

#include "host/math.h"
#include "host/world.h"

namespace app {

// Something on the screen that takes presses, by what pressing it does.
struct PressTarget {
  enum class Group {
    Button,      // a mode, song, voice, record or effect button, a lesson's touch area: state changes
    Key,         // one of the keyboard's keys
    Navigation,  // a button that leaves the screen
    Parents,     // the parents' lock and volume buttons (a long press locks the screen)
  };
  host::Vec2 point;
  Group group = Group::Button;
  float area = 1;     // of its layout rectangle: a random touch lands on a large thing more often
  host::Vec2 half{};  // half its rectangle's size, in world units
};

// The points a monkey aims at: the centre of every object on the screen that takes presses and that a
// press at its centre reaches (nothing on top of it), on the 0.001 grid that replay files write, in
// hierarchy order. Keys under the easy lesson's touch area give the touch area.
std::vector<PressTarget> press_targets(host::World& world);

}  // namespace app
