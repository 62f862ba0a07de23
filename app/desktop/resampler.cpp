#include "app/desktop/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

namespace desktop {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStopbandDb = 90;  // design target; the promise above keeps 10 dB in hand
constexpr double kPassFraction = 0.9;
// Exact rational phases up to this many; beyond it (odd device rates) the phase below of this many is
// used, a timing error under 1/4096 of an input sample.
constexpr std::int64_t kMaxPhases = 4096;

// Zeroth-order modified Bessel function, by its power series (converges fast for the betas used here).
double bessel_i0(double x) {
  double sum = 1;
  double term = 1;
  for (int k = 1; k < 64; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-17) {
      break;
    }
  }
  return sum;
}

// The filter as a table: for each of `phases` fractional positions, `taps` weights.
struct Kernel {
  int half = 0;  // taps on each side of the output position
  std::int64_t phases = 1;
  std::vector<float> weights;  // phases * (2 * half)
};

Kernel make_kernel(int from_rate, int to_rate, std::int64_t phases) {
  const double nyquist = 0.5 * std::min(from_rate, to_rate);
  const double pass = kPassFraction * nyquist;
  const double cutoff = 0.5 * (pass + nyquist) / from_rate;  // cycles per input sample
  const double transition = (nyquist - pass) / from_rate;
  const double beta = 0.1102 * (kStopbandDb - 8.7);
  // Kaiser's length estimate for the stopband and transition above.
  const double length = (kStopbandDb - 8) / (2.285 * 2 * kPi * transition);
  Kernel k;
  k.half = static_cast<int>(std::ceil(length / 2)) + 1;
  k.phases = phases;
  const int taps = 2 * k.half;
  k.weights.resize(static_cast<std::size_t>(phases) * static_cast<std::size_t>(taps));
  const double norm = bessel_i0(beta);
  for (std::int64_t p = 0; p < phases; ++p) {
    const double frac = static_cast<double>(p) / static_cast<double>(phases);
    for (int j = 0; j < taps; ++j) {
      // Distance from the output position to input sample (i - half + 1 + j), in input samples.
      const double d = (j - k.half + 1) - frac;
      const double x = 2 * cutoff * d;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double r = d / k.half;
      const double window = std::fabs(r) >= 1 ? 0.0 : bessel_i0(beta * std::sqrt(1 - r * r)) / norm;
      k.weights[static_cast<std::size_t>(p) * static_cast<std::size_t>(taps) + static_cast<std::size_t>(j)] =
          static_cast<float>(2 * cutoff * sinc * window);
    }
  }
  return k;
}

}  // namespace

std::vector<float> resample(std::span<const float> interleaved, int channels, int from_rate, int to_rate) {
  if (channels < 1 || from_rate <= 0 || to_rate <= 0 || from_rate == to_rate) {
    return {interleaved.begin(), interleaved.end()};
  }
  const auto stride = static_cast<std::size_t>(channels);
  const std::size_t in_frames = interleaved.size() / stride;
  // Output frame n lies at input position n * down / up.
  const std::int64_t g = std::gcd(from_rate, to_rate);
  const std::int64_t up = to_rate / g;
  const std::int64_t down = from_rate / g;
  const std::int64_t phases = std::min(up, kMaxPhases);
  const Kernel kernel = make_kernel(from_rate, to_rate, phases);
  const int taps = 2 * kernel.half;
  const auto out_frames =
      static_cast<std::size_t>((static_cast<std::int64_t>(in_frames) * up + down - 1) / down);

  // One channel at a time, padded with silence on both sides so the inner loop has no bounds checks.
  std::vector<float> padded(in_frames + 2 * static_cast<std::size_t>(taps));
  std::vector<float> out(out_frames * stride);
  for (std::size_t c = 0; c < stride; ++c) {
    std::fill(padded.begin(), padded.end(), 0.0F);
    for (std::size_t i = 0; i < in_frames; ++i) {
      padded[i + static_cast<std::size_t>(taps)] = interleaved[i * stride + c];
    }
    for (std::size_t n = 0; n < out_frames; ++n) {
      const std::int64_t position = static_cast<std::int64_t>(n) * down;
      const std::int64_t i = position / up;
      const std::int64_t p = phases == up ? position % up : (position % up) * phases / up;
      const float* w = kernel.weights.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(taps);
      const float* x = padded.data() + (i - kernel.half + 1 + taps);
      float sum = 0;
      for (int j = 0; j < taps; ++j) {
        sum += w[j] * x[j];
      }
      out[n * stride + c] = sum;
    }
  }
  return out;
}

host::ClipRef resample_clip(const host::ClipRef& clip, int to_rate) {
  if (!clip || to_rate == host::kMixRate || clip->samples.empty()) {
    return clip;
  }
  auto copy = std::make_shared<host::AudioClip>();
  copy->name = clip->name;
  copy->channels = clip->channels;
  copy->samples = resample(clip->samples, clip->channels, host::kMixRate, to_rate);
  return copy;
}

}  // namespace desktop
