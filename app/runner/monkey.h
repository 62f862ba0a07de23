#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "host/audio_clip.h"

namespace app {

struct MonkeyReport {
  long long events = 0;
  int scenes_visited = 0;
  std::size_t most_live_objects = 0;
  int most_voices = 0;
  std::string failure;  // empty when every check held
};

// Random presses and releases on several pointers, Space, frames and every navigation handler,
// across all scenes, checking after each event that the toy is still sound.
MonkeyReport run_monkey(long long events, std::uint64_t seed,
                        std::function<host::ClipRef(std::string_view)> clips);

}  // namespace app
