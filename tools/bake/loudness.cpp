/*
 * Measures a clip with libebur128 and scales it to a target. measure_loudness feeds the clip in
 * small hops and keeps the highest momentary reading; normalize_loudness turns that and the true
 * peak into a single gain for all samples.
 */
#include "tools/bake/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace bake {

Loudness measure_loudness(const std::vector<float>& samples, int channels, int rate) {
  // Starting at minus infinity lets the first real reading win and leaves silence recognisable to
  // normalize_loudness.
  Loudness result{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  const auto ch = static_cast<unsigned>(channels);
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(ch, static_cast<unsigned long>(rate), EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  if (!state || channels < 1) {
    return result;
  }
  if (channels == 1) {
    ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
  }
  const std::size_t frames = samples.size() / ch;
  // At 48000 Hz a hop is 480 frames and the window 19200. The rate must be at least 100, or hop
  // would be 0 and the loop would not advance.
  const auto hop = static_cast<std::size_t>(rate / 100);
  // Silence after the clip lets the last windows slide past its end, so a short clip is one full window.
  const std::size_t window = static_cast<std::size_t>(rate) * 4 / 10;
  const std::vector<float> silence(hop * ch, 0.0F);
  for (std::size_t at = 0; at < frames + window; at += hop) {
    if (at < frames) {
      // The last piece of the clip may be shorter than a hop; reading a full one would run past
      // the samples.
      const std::size_t n = std::min(hop, frames - at);
      ebur128_add_frames_float(state.get(), samples.data() + at * ch, n);
    } else {
      ebur128_add_frames_float(state.get(), silence.data(), hop);
    }
    double momentary = 0;
    if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS) {
      result.loudest_lufs = std::max(result.loudest_lufs, momentary);
    }
  }
  double peak = 0;
  for (unsigned c = 0; c < ch; ++c) {
    double p = 0;
    if (ebur128_true_peak(state.get(), c, &p) == EBUR128_SUCCESS) {
      peak = std::max(peak, p);
    }
  }
  result.true_peak_dbfs = peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
  return result;
}

double normalize_loudness(std::vector<float>& samples, int channels, int rate, double lufs,
                          double max_true_peak_dbfs) {
  const Loudness before = measure_loudness(samples, channels, rate);
  // Silence has no finite gain that reaches the target, so the samples are left untouched.
  if (!std::isfinite(before.loudest_lufs) || !std::isfinite(before.true_peak_dbfs))
    return before.loudest_lufs;
  // The smaller gain wins. A clip at -20 LUFS peaking at -3 dBFS, with target -16 and limit -1,
  // could take 4 dB but gets 2 and ends at -18.
  const double gain_db = std::min(lufs - before.loudest_lufs, max_true_peak_dbfs - before.true_peak_dbfs);
  const auto gain = static_cast<float>(std::pow(10.0, gain_db / 20.0));
  for (float& x : samples) x *= gain;
  // A gain moves loudness by the same number of dB, so no second measurement is needed.
  return before.loudest_lufs + gain_db;
}

}  // namespace bake
