// A child's recorded tune: the keys pressed and when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One key press or release of a recorded tune.
struct TakeEvent {
  bool press = true;        // false: a release
  std::string key;          // tag of the key object ("Key_C3")
  std::int32_t note = 0;    // the key's sound, a SoundManager::Note value
  std::uint64_t frame = 0;  // host frames since the take started
  std::uint64_t clock = 0;  // audio clock frames since the take started
};

// A child's own tune: the key presses and releases of one recording, in the order they happened. It
// lives in the app state for the run, so a tune recorded on one keyboard screen plays on another.
struct Take {
  std::string voice;  // the voice of the screen it was recorded on ("piano")
  std::vector<TakeEvent> events;

  std::size_t presses() const {
    std::size_t n = 0;
    for (const TakeEvent& e : events) {
      n += e.press ? 1 : 0;
    }
    return n;
  }
};
