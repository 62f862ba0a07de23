#include "app/desktop/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, int rate, int frames, int channels = 1, int channel = 0) {
  std::vector<float> s(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
    s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] =
        static_cast<float>(0.5 * std::sin(2 * kPi * hz * static_cast<double>(i) / rate));
  }
  return s;
}

struct Fit {
  double amplitude = 0;
  double residual_db = 0;  // what is left after removing the best sinusoid at hz, relative to it
};

// Least-squares fit of a sinusoid at exactly `hz` to one channel, away from the clip's edges. A tone at
// another frequency, distortion or aliases all stay in the residual.
Fit fit_sine(const std::vector<float>& s, int channels, int channel, double hz, int rate) {
  const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
  const std::size_t edge = 400;
  double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
  for (std::size_t i = edge; i + edge < frames; ++i) {
    const double y = s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    const double a = std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
    const double b = std::cos(2 * kPi * hz * static_cast<double>(i) / rate);
    ss += a * a, cc += b * b, sc += a * b, ys += y * a, yc += y * b;
  }
  const double det = ss * cc - sc * sc;
  const double ka = (ys * cc - yc * sc) / det;
  const double kb = (yc * ss - ys * sc) / det;
  double tone = 0, rest = 0;
  for (std::size_t i = edge; i + edge < frames; ++i) {
    const double y = s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    const double model = ka * std::sin(2 * kPi * hz * static_cast<double>(i) / rate) +
                         kb * std::cos(2 * kPi * hz * static_cast<double>(i) / rate);
    tone += model * model;
    rest += (y - model) * (y - model);
  }
  return {std::hypot(ka, kb), 10 * std::log10(rest / tone)};
}

double rms_db(const std::vector<float>& s, double reference) {
  double sum = 0;
  for (const float v : s) sum += static_cast<double>(v) * v;
  return 20 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / reference);
}

struct ToneCase {
  int from;
  int to;
  double hz;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
  *os << c.from << " -> " << c.to << " Hz, tone " << c.hz << " Hz";
}

class ResampledTone : public ::testing::TestWithParam<ToneCase> {};

// A tone in the pass band keeps its frequency and its level, and nothing else comes out (residual at least
// 80 dB below the tone: no aliases, no images, no distortion).
TEST_P(ResampledTone, KeepsFrequencyLevelAndPurity) {
  const ToneCase c = GetParam();
  const std::vector<float> in = sine(c.hz, c.from, c.from);  // one second
  const std::vector<float> out = desktop::resample(in, 1, c.from, c.to);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(c.to));
  const Fit f = fit_sine(out, 1, 0, c.hz, c.to);
  EXPECT_NEAR(f.amplitude, 0.5, 0.5 * 0.012) << "pass band flat within 0.1 dB";
  EXPECT_LT(f.residual_db, -80);
  // A frequency off by 1 Hz would show: the fit at hz + 1 leaves most of the signal over.
  EXPECT_GT(fit_sine(out, 1, 0, c.hz + 1, c.to).residual_db, -1);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledTone,
                         ::testing::Values(ToneCase{48000, 44100, 1000}, ToneCase{48000, 44100, 440},
                                           ToneCase{48000, 44100, 12000}, ToneCase{48000, 44100, 19500},
                                           ToneCase{44100, 48000, 1000}, ToneCase{48000, 32000, 3000},
                                           ToneCase{48000, 96000, 15000}));

// Content above the lower Nyquist frequency (22.05 kHz at 44.1 kHz) would fold back into the audible
// range; it comes out at least 80 dB down.
TEST(Resampler, SuppressesWhatWouldAlias) {
  for (const double hz : {22300.0, 23000.0, 23900.0}) {
    const std::vector<float> out = desktop::resample(sine(hz, 48000, 48000), 1, 48000, 44100);
    const std::vector<float> interior(out.begin() + 400, out.end() - 400);
    EXPECT_LT(rms_db(interior, 0.5 / std::sqrt(2.0)), -80) << hz << " Hz";
  }
}

// Stereo channels stay apart, and the clip keeps its name and length in time.
TEST(Resampler, StereoClipKeepsChannelsAndDuration) {
  std::vector<float> in = sine(1000, 48000, 24000, 2, 0);
  const std::vector<float> right = sine(3000, 48000, 24000, 2, 1);
  for (std::size_t i = 1; i < in.size(); i += 2) in[i] = right[i];
  auto clip = std::make_shared<host::AudioClip>();
  clip->name = "piano/C3";
  clip->channels = 2;
  clip->pcm = host::to_pcm16(in);
  const host::ClipRef out = desktop::resample_clip(clip, 44100);
  std::vector<float> got(out->pcm.size());
  for (std::size_t i = 0; i < got.size(); ++i) got[i] = out->sample(i);
  ASSERT_NE(out, clip);
  EXPECT_EQ(out->name, "piano/C3");
  EXPECT_EQ(out->channels, 2);
  EXPECT_EQ(out->frames(), 22050U);
  // 16-bit samples: their rounding alone sits near -92 dB below this sine.
  EXPECT_LT(fit_sine(got, 2, 0, 1000, 44100).residual_db, -80);
  EXPECT_LT(fit_sine(got, 2, 1, 3000, 44100).residual_db, -80);
  EXPECT_EQ(desktop::resample_clip(clip, 48000), clip) << "no copy at the bank's own rate";
}

// Pieces made apart (as the loading threads make them) join into exactly the whole.
TEST(Resampler, PiecesJoinIntoTheWhole) {
  const std::vector<float> in = sine(2500, 48000, 9000, 2, 1);
  const std::vector<float> whole = desktop::resample(in, 2, 48000, 44100);
  const desktop::Resampler r(48000, 44100);
  ASSERT_EQ(r.output_frames(9000), whole.size() / 2);
  std::vector<float> pieces(whole.size(), -1.0F);
  for (std::size_t begin = 0; begin < r.output_frames(9000); begin += 1000) {
    r.run(in.data(), 9000, 2, pieces.data(), begin,
          std::min<std::size_t>(begin + 1000, r.output_frames(9000)));
  }
  EXPECT_EQ(pieces, whole);
}

// A note that starts at the first sample still starts there: the filter adds no delay. The step's edges lie
// half an input sample before its first and after its last sample (0 and 479): the output is past the rise
// at its sample 0, and crosses the fall between samples 440 and 441 (input 479.5 = output 440.5).
TEST(Resampler, OnsetStaysAtTheStart) {
  std::vector<float> in(4800, 0.0F);
  for (std::size_t i = 0; i < 480; ++i) in[i] = 0.5F;  // a 10 ms step, a note-on in miniature
  const std::vector<float> out = desktop::resample(in, 1, 48000, 44100);
  EXPECT_GT(out[0], 0.4);
  EXPECT_NEAR(out[200], 0.5, 0.01);
  EXPECT_GT(out[440], 0.4);
  EXPECT_LT(out[441], 0.1);
  EXPECT_NEAR(out[800], 0.0, 0.01);
}

}  // namespace
