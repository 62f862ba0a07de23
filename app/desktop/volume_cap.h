#pragma once

#include <algorithm>
#include <cstddef>

namespace desktop {

// The parent's cap on loudness (--volume, 0 to 100 percent of full scale) as a linear gain.
inline float volume_cap_gain(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0F; }

// Applies the cap to the buffer handed to the device. Kept to this one place so that it can become the
// mixer's own master gain without touching the callers.
inline void apply_volume_cap(float* samples, std::size_t count, float gain) {
  if (gain == 1.0F) {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] *= gain;
  }
}

}  // namespace desktop
