#pragma once

#include <array>

#include "host/object.h"

namespace host {
class World;
}

// What a parent sets for the whole run: the child lock and the volume cap. The values outlive every scene
// and start from the defaults in each run; a front end that keeps them between runs sets them at start.
namespace parent {

// The volume cap's steps, loudest first: a share of the mixer's default master gain.
inline constexpr std::array<float, 4> kVolumeCaps{1.0F, 0.7F, 0.5F, 0.35F};

struct Settings {
  bool locked = false;
  int volume_step = 0;     // index into kVolumeCaps
  float volume_limit = 1;  // a front end's ceiling over every step (the desktop's --volume), 0 to 1
};

// The settings of `world`'s run.
const Settings& settings(const host::World& world);

void set_locked(const host::World& world, bool locked);
// Sets the step and sends the matching master gain to the mixer. A step outside kVolumeCaps reads as 0.
void set_volume_step(host::World& world, int step);
// Sets the front end's ceiling (a share of the mixer's default gain, clamped to 0..1) and sends the master
// gain of the current step under it: no step then raises the gain past the ceiling.
void set_volume_limit(host::World& world, float share);
// The master gain of a step (the mixer's default gain times the step's cap).
float master_gain(int step);

// The press filter of a World: with the lock on, presses on objects marked with a LockGuard are swallowed.
bool press_allowed(host::Object handler);

}  // namespace parent
