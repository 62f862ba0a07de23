/*
 * Edits clips in memory as float samples with the channels interleaved, one sample per channel in
 * each frame. The trims find their threshold from the clip's own peak and cut on frame boundaries,
 * so channels never swap places. fade_out counts back from the current end, so any shortening has
 * to happen before it.
 */
#include "tools/bake/clip_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

std::vector<float> mix_to_mono(const std::vector<float>& stereo) {
  std::vector<float> mono(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5F * (stereo[2 * i] + stereo[2 * i + 1]);
  return mono;
}

// Sum and difference are left unhalved because the factor cancels in the ratio: left 1 and right
// 0.5 give 0.25 / 2.25, about -9.5 dB. Identical sides give minus infinity.
double side_to_mid_db(const std::vector<float>& stereo) {
  double mid = 0.0;
  double side = 0.0;
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    const double m = stereo[i] + stereo[i + 1];
    const double d = stereo[i] - stereo[i + 1];
    mid += m * m;
    side += d * d;
  }
  // Avoids dividing by zero for empty or silent input; sides that cancel exactly also end up here.
  if (mid <= 0.0) return 0.0;
  return 10.0 * std::log10(side / mid);
}

float peak(const std::vector<float>& samples) {
  float p = 0.0F;
  for (float x : samples) p = std::max(p, std::abs(x));
  return p;
}

void trim_leading(std::vector<float>& samples, int channels, float relative) {
  const float threshold = peak(samples) * relative;
  const auto first =
      std::find_if(samples.begin(), samples.end(), [&](float x) { return std::abs(x) >= threshold; });
  // Rounds down to a whole frame: in stereo, a first loud sample at index 5 gives frame 2, so 4
  // samples go. In a silent clip the threshold is 0, the first sample already matches and nothing
  // is cut.
  const auto frame = static_cast<std::size_t>(first - samples.begin()) / static_cast<std::size_t>(channels);
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frame * channels));
}

void trim_trailing(std::vector<float>& samples, int channels, float relative) {
  const float threshold = peak(samples) * relative;
  const auto last =
      std::find_if(samples.rbegin(), samples.rend(), [&](float x) { return std::abs(x) >= threshold; });
  const auto keep = static_cast<std::size_t>(samples.rend() - last);
  const auto ch = static_cast<std::size_t>(channels);
  // Rounds up, so the frame holding the last loud sample stays whole: keep 5 in stereo becomes 6.
  samples.resize((keep + ch - 1) / ch * ch);
}

void truncate(std::vector<float>& samples, int channels, std::size_t frames) {
  samples.resize(std::min(samples.size(), frames * static_cast<std::size_t>(channels)));
}

void fade_out(std::vector<float>& samples, int channels, std::size_t frames) {
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t total = samples.size() / ch;
  // Without this clamp, total - frames below would wrap around for a clip shorter than the fade.
  frames = std::min(frames, total);
  for (std::size_t f = 0; f < frames; ++f) {
    // The + 1 brings the last frame to exactly zero: four frames get gains of about 0.85, 0.5,
    // 0.15 and 0.
    const double x = static_cast<double>(f + 1) / static_cast<double>(frames);  // 0 → 1 over the fade
    const auto gain = static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * x)));
    for (std::size_t c = 0; c < ch; ++c) samples[(total - frames + f) * ch + c] *= gain;
  }
}

void fade_in(std::vector<float>& samples, int channels, std::size_t frames) {
  const auto ch = static_cast<std::size_t>(channels);
  frames = std::min(frames, samples.size() / ch);
  for (std::size_t f = 0; f < frames; ++f) {
    // Starts at 0, so the first frame is silent and full gain is reached on the frame just after
    // the fade.
    const double x = static_cast<double>(f) / static_cast<double>(frames);  // 0 → 1 over the fade
    const auto gain = static_cast<float>(0.5 * (1.0 - std::cos(std::numbers::pi * x)));
    for (std::size_t c = 0; c < ch; ++c) samples[f * ch + c] *= gain;
  }
}

}  // namespace bake
