#include "host/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace host {

std::int16_t to_pcm16(float x) {
  if (!(std::fabs(x) <= 2.0F)) {  // far out of range, infinite or NaN
    return x > 0 ? std::int16_t{32767} : x < 0 ? std::int16_t{-32768} : std::int16_t{0};
  }
  const float scaled = std::nearbyint(x * 32768.0F);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

std::vector<std::int16_t> to_pcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) { return to_pcm16(x); });
  return pcm;
}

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
  clip->pcm.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double in = static_cast<double>(i + 1) / fade;
    const double out = static_cast<double>(frames - i) / fade;
    const double envelope = std::min({1.0, in, out});
    clip->pcm[i] =
        to_pcm16(static_cast<float>(amplitude * envelope * std::cos(step * static_cast<double>(i))));
  }
  return clip;
}

}  // namespace host
