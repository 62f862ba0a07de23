#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/audio_clip.h"

namespace desktop {

// Converts interleaved PCM from one sample rate to another with a windowed-sinc low-pass: flat to 90% of
// the lower rate's Nyquist frequency, and everything above that Nyquist frequency (what would alias, or
// the images of an upsampling) at least 80 dB down. Timing is kept: sample 0 stays at time 0 (the filter
// has no delay), and the output lasts as long as the input.
std::vector<float> resample(std::span<const float> interleaved, int channels, int from_rate, int to_rate);

// A copy of `clip` at `to_rate` (the bank's clips are at host::kMixRate); the same clip when the rates match.
host::ClipRef resample_clip(const host::ClipRef& clip, int to_rate);

}  // namespace desktop
