#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace host {

inline constexpr int kMixRate = 48000;      // every clip and the mixer run at this rate
inline constexpr int kRenderQuantum = 128;  // frames per mixer render call in the front ends

// Immutable PCM, shared by handles. Samples are interleaved floats in [-1, 1].
struct AudioClip {
  std::string name;
  int channels = 1;  // 1 or 2
  std::vector<float> samples;
  // Length of a clip whose samples live elsewhere (a browser audio thread): used when samples is empty.
  std::size_t external_frames = 0;

  std::size_t frames() const {
    if (samples.empty()) {
      return external_frames;
    }
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return static_cast<double>(frames()) / kMixRate; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A short sine tone, for tests and placeholders.
ClipRef make_tone(std::string name, double seconds, double hz, float amplitude = 0.5F);

}  // namespace host
