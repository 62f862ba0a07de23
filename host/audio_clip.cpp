#include "host/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace host {

ClipRef make_tone(std::string name, double seconds, double hz, float amplitude) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  if (!(seconds > 0.0)) {  // also rejects NaN
    return clip;
  }
  const auto frames = static_cast<std::size_t>(std::llround(seconds * kMixRate));
  // 5 ms linear ramps at both ends so the tone doesn't click. The ramp starts one step above zero and
  // the phase starts at the cosine peak, so the very first sample already carries the note.
  const double fade = 0.005 * kMixRate;
  const double step = 2.0 * std::numbers::pi * hz / kMixRate;
  clip->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double in = static_cast<double>(i + 1) / fade;
    const double out = static_cast<double>(frames - i) / fade;
    const double envelope = std::min({1.0, in, out});
    clip->samples[i] = static_cast<float>(amplitude * envelope * std::cos(step * static_cast<double>(i)));
  }
  return clip;
}

}  // namespace host
