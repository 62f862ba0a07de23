#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/audio_clip.h"

namespace desktop {

// Converts PCM from one sample rate to another with a windowed-sinc low-pass: flat to 90% of the lower
// rate's Nyquist frequency, and everything above that Nyquist frequency (what would alias, or the images of
// an upsampling) at least 80 dB down. Timing is kept: sample 0 stays at time 0 (the filter has no delay),
// and the output lasts as long as the input. Any range of output frames can be made on its own, so one
// long clip can be shared among threads.
class Resampler {
 public:
  Resampler(int from_rate, int to_rate);

  std::size_t output_frames(std::size_t input_frames) const;
  // Output frames [begin, end) of interleaved `in` (`frames` frames of `channels`) into `out`, which holds
  // the whole output.
  void run(const float* in, std::size_t frames, int channels, float* out, std::size_t begin,
           std::size_t end) const;
  // The same for 16-bit samples, rounded and clamped to the 16-bit range.
  void run(const std::int16_t* in, std::size_t frames, int channels, std::int16_t* out, std::size_t begin,
           std::size_t end) const;

 private:
  template <typename Sample>
  void run_any(const Sample* in, std::size_t frames, int channels, Sample* out, std::size_t begin,
               std::size_t end) const;

  std::int64_t up_ = 1;  // output frame n lies at input position n * down_ / up_
  std::int64_t down_ = 1;
  std::int64_t phases_ = 1;
  int half_ = 0;                       // taps on each side of an output position
  std::vector<float> weights_;         // phases_ rows of 2 * half_ taps
  std::vector<float> weights_stereo_;  // the same with each weight twice, for interleaved stereo frames
};

// The whole of interleaved `interleaved` at `to_rate`, on this thread.
std::vector<float> resample(std::span<const float> interleaved, int channels, int from_rate, int to_rate);

// A copy of `clip` at `to_rate` (the bank's clips are at host::kMixRate); the same clip when the rates match.
host::ClipRef resample_clip(const host::ClipRef& clip, int to_rate);

}  // namespace desktop
