#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace host {

inline constexpr int kMixRate = 48000;      // every clip and the mixer run at this rate
inline constexpr int kRenderQuantum = 128;  // frames per mixer render call in the front ends

// Immutable PCM, shared by handles. Samples are interleaved 16-bit, as the bank stores them: half the memory
// of floats, and the mixer scales them to [-1, 1) as it mixes.
struct AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

struct AudioClip {
  static constexpr float kScale = 1.0F / 32768.0F;  // a sample's value as a float: pcm * kScale

  std::string name;
  int channels = 1;  // 1 or 2
  std::vector<std::int16_t> pcm;
  // Length of a clip whose samples live elsewhere (a browser audio thread): used when pcm is empty.
  std::size_t external_frames = 0;
  // Set on a clip whose samples are read only when it is played (a song track: megabytes that a screen
  // names but may never play). Such a clip has no pcm, its length in external_frames; this returns the
  // clip with its samples (same length), or null when they cannot be read. The audio system calls it at
  // each play and keeps what it returns only while the voice may sound.
  std::function<ClipRef()> read_on_play;

  std::size_t frames() const {
    if (pcm.empty()) {
      return external_frames;
    }
    return channels > 0 ? pcm.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return static_cast<double>(frames()) / kMixRate; }
  // Interleaved sample i as a float in [-1, 1).
  float sample(std::size_t i) const { return static_cast<float>(pcm[i]) * kScale; }
};

// The nearest 16-bit sample to x * 32768, clamped to the 16-bit range; NaN reads as 0.
std::int16_t to_pcm16(float x);
std::vector<std::int16_t> to_pcm16(std::span<const float> samples);

// A short sine tone, for tests and placeholders.
ClipRef make_tone(std::string name, double seconds, double hz, float amplitude = 0.5F);

}  // namespace host
