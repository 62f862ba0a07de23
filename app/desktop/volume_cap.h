#pragma once

#include <algorithm>
#include <cstddef>

namespace desktop {

// The parent's cap on loudness (--volume, 0 to 100 percent of full scale) as a linear gain.
inline float volume_cap_gain(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0F; }

}  // namespace desktop
