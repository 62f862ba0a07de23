#include "app/desktop/resampler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace desktop {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStopbandDb = 90;  // design target; the promise in the header keeps 10 dB in hand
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

// A filtered value as the output's sample type: 16-bit samples are rounded and clamped (a filter's ringing
// may overshoot full scale).
template <typename Sample>
Sample to_sample(float sum);
template <>
float to_sample<float>(float sum) {
  return sum;
}
template <>
std::int16_t to_sample<std::int16_t>(float sum) {
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(sum), -32768.0F, 32767.0F));
}

}  // namespace

Resampler::Resampler(int from_rate, int to_rate) {
  if (from_rate <= 0 || to_rate <= 0) {
    from_rate = to_rate = 1;
  }
  const std::int64_t g = std::gcd(from_rate, to_rate);
  up_ = to_rate / g;
  down_ = from_rate / g;
  phases_ = std::min(up_, kMaxPhases);

  const double nyquist = 0.5 * std::min(from_rate, to_rate);
  const double pass = kPassFraction * nyquist;
  const double cutoff = 0.5 * (pass + nyquist) / from_rate;  // cycles per input sample
  const double transition = (nyquist - pass) / from_rate;
  const double beta = 0.1102 * (kStopbandDb - 8.7);
  // Kaiser's length estimate for that stopband and transition.
  const double length = (kStopbandDb - 8) / (2.285 * 2 * kPi * transition);
  half_ = static_cast<int>(std::ceil(length / 2)) + 1;
  const int taps = 2 * half_;
  weights_.resize(static_cast<std::size_t>(phases_) * static_cast<std::size_t>(taps));
  const double norm = bessel_i0(beta);
  for (std::int64_t p = 0; p < phases_; ++p) {
    const double frac = static_cast<double>(p) / static_cast<double>(phases_);
    for (int j = 0; j < taps; ++j) {
      // Distance from the output position to input sample (i - half + 1 + j), in input samples.
      const double d = (j - half_ + 1) - frac;
      const double x = 2 * cutoff * d;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double r = d / half_;
      const double window = std::fabs(r) >= 1 ? 0.0 : bessel_i0(beta * std::sqrt(1 - r * r)) / norm;
      weights_[static_cast<std::size_t>(p * taps + j)] = static_cast<float>(2 * cutoff * sinc * window);
    }
  }
  weights_stereo_.resize(weights_.size() * 2);
  for (std::size_t k = 0; k < weights_.size(); ++k) {
    weights_stereo_[2 * k] = weights_stereo_[2 * k + 1] = weights_[k];
  }
}

std::size_t Resampler::output_frames(std::size_t input_frames) const {
  return static_cast<std::size_t>((static_cast<std::int64_t>(input_frames) * up_ + down_ - 1) / down_);
}

template <typename Sample>
void Resampler::run_any(const Sample* in, std::size_t frames, int channels, Sample* out, std::size_t begin,
                        std::size_t end) const {
  const auto stride = static_cast<std::size_t>(channels);
  const int taps = 2 * half_;
  const auto last = static_cast<std::int64_t>(frames);
  for (std::size_t n = begin; n < end; ++n) {
    const std::int64_t position = static_cast<std::int64_t>(n) * down_;
    const std::int64_t phase = phases_ == up_ ? position % up_ : (position % up_) * phases_ / up_;
    const std::int64_t first = position / up_ - half_ + 1;
    const float* w = weights_.data() + static_cast<std::size_t>(phase * taps);
    if (first >= 0 && first + taps <= last && stride <= 2) {
      // Inside the clip, mono or stereo: the frames under the filter lie side by side in memory, and so do
      // the weights laid out once per channel, so every channel is one dot product that the compiler can
      // widen into vector lanes (16 running sums; sum k holds channel k % channels).
      const Sample* x = in + static_cast<std::size_t>(first) * stride;
      const float* wc = stride == 1 ? w : weights_stereo_.data() + static_cast<std::size_t>(phase * taps) * 2;
      const std::size_t count = static_cast<std::size_t>(taps) * stride;
      constexpr std::size_t kLanes = 16;
      float acc[kLanes] = {};
      std::size_t i = 0;
      for (; i + kLanes <= count; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
          acc[k] += wc[i + k] * static_cast<float>(x[i + k]);
        }
      }
      for (; i < count; ++i) {
        acc[i % kLanes] += wc[i] * static_cast<float>(x[i]);
      }
      for (std::size_t c = 0; c < stride; ++c) {
        float sum = 0;
        for (std::size_t k = c; k < kLanes; k += stride) {
          sum += acc[k];
        }
        out[n * stride + c] = to_sample<Sample>(sum);
      }
      continue;
    }
    for (std::size_t c = 0; c < stride; ++c) {
      // Near the ends (silence before the first sample and after the last), or more than two channels.
      float sum = 0;
      for (int j = 0; j < taps; ++j) {
        const std::int64_t i = first + j;
        if (i >= 0 && i < last) {
          sum += w[j] * static_cast<float>(in[static_cast<std::size_t>(i) * stride + c]);
        }
      }
      out[n * stride + c] = to_sample<Sample>(sum);
    }
  }
}

void Resampler::run(const float* in, std::size_t frames, int channels, float* out, std::size_t begin,
                    std::size_t end) const {
  run_any(in, frames, channels, out, begin, end);
}

void Resampler::run(const std::int16_t* in, std::size_t frames, int channels, std::int16_t* out,
                    std::size_t begin, std::size_t end) const {
  run_any(in, frames, channels, out, begin, end);
}

std::vector<float> resample(std::span<const float> interleaved, int channels, int from_rate, int to_rate) {
  if (channels < 1 || from_rate <= 0 || to_rate <= 0 || from_rate == to_rate) {
    return {interleaved.begin(), interleaved.end()};
  }
  const Resampler r(from_rate, to_rate);
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  const std::size_t out_frames = r.output_frames(frames);
  std::vector<float> out(out_frames * static_cast<std::size_t>(channels));
  r.run(interleaved.data(), frames, channels, out.data(), 0, out_frames);
  return out;
}

host::ClipRef resample_clip(const host::ClipRef& clip, int to_rate) {
  if (!clip || to_rate == host::kMixRate || clip->pcm.empty() || clip->channels < 1) {
    return clip;
  }
  auto copy = std::make_shared<host::AudioClip>();
  copy->name = clip->name;
  copy->channels = clip->channels;
  const Resampler r(host::kMixRate, to_rate);
  const std::size_t frames = r.output_frames(clip->frames());
  copy->pcm.resize(frames * static_cast<std::size_t>(clip->channels));
  r.run(clip->pcm.data(), clip->frames(), clip->channels, copy->pcm.data(), 0, frames);
  return copy;
}

}  // namespace desktop
