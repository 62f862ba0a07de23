#pragma once

#include <algorithm>
#include <cstddef>

#include "host/world.h"
#include "shell/parent_settings.h"

namespace desktop {

// The parent's cap on loudness (--volume, 0 to 100 percent of full scale) as a linear gain.
inline float volume_cap_gain(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0F; }

// Hands --volume to the parents' settings, which own the master gain: the panel's steps stay under it.
inline void set_volume_cap(host::World& world, int percent) {
  parent::set_volume_limit(world, volume_cap_gain(percent));
}

}  // namespace desktop
