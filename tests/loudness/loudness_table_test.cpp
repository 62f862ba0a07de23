#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/bake/loudness.h"
#include "tools/bake/loudness_table.h"

namespace {

constexpr int kRate = 48000;

std::vector<float> sine(double seconds, double amplitude, int channels = 1) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> s(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const double x = amplitude * std::sin(2.0 * std::numbers::pi * 997.0 * static_cast<double>(i) / kRate);
    for (int c = 0; c < channels; ++c)
      s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = static_cast<float>(x);
  }
  return s;
}

// A 997 Hz sine reads its peak level in LUFS, mono (heard on both speakers) as stereo; a clip shorter than
// the 400 ms window counts its energy over the whole window.
TEST(Loudness, SineLevelsAndShortClips) {
  struct Case {
    double seconds;
    double amplitude;
    int channels;
    double lufs;
    double true_peak;
  };
  const Case cases[] = {{1.0, 0.25, 1, -12.04, -12.04},
                        {1.0, 0.25, 2, -12.04, -12.04},
                        {1.0, 0.5, 1, -6.02, -6.02},
                        {0.1, 0.25, 1, -18.06, -12.04}};
  for (const Case& c : cases) {
    const bake::Loudness l =
        bake::measure_loudness(sine(c.seconds, c.amplitude, c.channels), c.channels, kRate);
    EXPECT_NEAR(l.loudest_lufs, c.lufs, 0.15)
        << c.seconds << " s at " << c.amplitude << ", " << c.channels << " ch";
    EXPECT_NEAR(l.true_peak_dbfs, c.true_peak, 0.1) << c.seconds << " s at " << c.amplitude;
  }
  EXPECT_TRUE(std::isinf(bake::measure_loudness(std::vector<float>(4800, 0.0F), 1, kRate).loudest_lufs));
}

// A loud attack over a long quiet tail: the loudest 400 ms decides, not the average.
TEST(Loudness, NormalisingReachesTheTargetOrStopsAtTheTruePeak) {
  std::vector<float> clip = sine(0.5, 0.05);
  const std::vector<float> tail = sine(3.0, 0.005);
  clip.insert(clip.end(), tail.begin(), tail.end());
  std::vector<float> quiet = clip;
  EXPECT_NEAR(bake::normalize_loudness(quiet, 1, kRate, -12.0, -1.0), -12.0, 0.01);
  EXPECT_NEAR(bake::measure_loudness(quiet, 1, kRate).loudest_lufs, -12.0, 0.05);

  // At -3 LUFS a sine would peak near -3 dBFS: the -6 dBFS true-peak ceiling wins.
  std::vector<float> loud = clip;
  EXPECT_NEAR(bake::normalize_loudness(loud, 1, kRate, -3.0, -6.0), -6.0, 0.1);
  EXPECT_LE(bake::measure_loudness(loud, 1, kRate).true_peak_dbfs, -5.99);
}

std::vector<bake::ClipLoudness> even_bank() {
  std::vector<bake::ClipLoudness> clips;
  for (const char* voice : {"piano", "epiano", "organ", "grand"}) {
    for (const char* note : {"G2", "C3", "F4"}) {
      clips.push_back({std::string(voice) + "/" + note, {-12.0, -3.0}});
    }
  }
  for (const char* drum :
       {"Bass", "Snare", "Hitam", "FloorTam", "LowTam", "Hiat", "Cymbal1", "cymbal2", "RideCymbal"}) {
    clips.push_back({drum, {-12.5, -1.5}});
  }
  for (const char* single : {"hakusyu", "omedeS", "doramuA"}) clips.push_back({single, {-12.0, -2.0}});
  for (const char* song : {"BgmA01", "BgmB01", "BgmC08", "preset_song1"})
    clips.push_back({song, {-12.5, -2.0}});
  return clips;
}

bake::ClipLoudness& clip(std::vector<bake::ClipLoudness>& clips, const std::string& name) {
  for (auto& c : clips) {
    if (c.name == name) return c;
  }
  throw std::out_of_range(name);
}

TEST(LoudnessReport, AnEvenBankMeetsEveryGoal) {
  const bake::LoudnessReport report = bake::loudness_report(even_bank());
  EXPECT_TRUE(report.failures.empty()) << report.failures.front();
  ASSERT_EQ(report.groups.size(), 7U);
  EXPECT_NE(report.table.find("drums"), std::string::npos);
}

// Each goal on its own: one clip moved just past it fails the bank, and only for that reason; moved just
// short of it, the bank passes.
TEST(LoudnessReport, EachGoalFailsJustPastItsBound) {
  struct Case {
    const char* clip;
    double lufs;
    double true_peak;
    const char* failure;  // empty: passes
  };
  const Case cases[] = {
      {"piano/C3", -14.1, -3.0, "piano: clips spread"},  // notes of a voice: 2 LU
      {"piano/C3", -13.9, -3.0, ""},
      {"Snare", -14.6, -1.5, "drums: clips spread"},  // drum pads: 2 LU
      {"Snare", -10.6, -1.5, ""},
      {"omedeS", -13.1, -2.0, "omedeS:"},  // single sounds: within 1 LU of the voices
      {"hakusyu", -11.1, -2.0, ""},
      {"BgmB01", -14.6, -2.0, "songs: clips spread"},  // song tracks: 2 LU
      {"Hiat", -12.5, -0.9, "Hiat: true peak"},        // -1 dBFS true peak
      {"grand/F4", -12.0, -0.9, "grand/F4: true peak"},
      {"Hiat", -12.5, -1.0, ""},
  };
  for (const Case& c : cases) {
    std::vector<bake::ClipLoudness> clips = even_bank();
    clip(clips, c.clip).loudness = {c.lufs, c.true_peak};
    const bake::LoudnessReport report = bake::loudness_report(clips);
    if (std::string(c.failure).empty()) {
      EXPECT_TRUE(report.failures.empty()) << c.clip << " at " << c.lufs << ": " << report.failures.front();
    } else {
      ASSERT_EQ(report.failures.size(), 1U) << c.clip << " at " << c.lufs;
      EXPECT_EQ(report.failures[0].rfind(c.failure, 0), 0U) << report.failures[0];
    }
  }
}

// The four voices' means must sit within 1 LU, though each voice alone is even.
TEST(LoudnessReport, VoicesApartOnAverageFail) {
  std::vector<bake::ClipLoudness> clips = even_bank();
  for (const char* note : {"G2", "C3", "F4"})
    clip(clips, std::string("organ/") + note).loudness.loudest_lufs = -10.9;
  const bake::LoudnessReport report = bake::loudness_report(clips);
  bool voices = false;
  for (const std::string& f : report.failures) voices = voices || f.rfind("voices:", 0) == 0;
  EXPECT_TRUE(voices) << report.table;
}

// The drums and the songs as a whole: their means within 1.5 LU of the voices' mean (-12 LUFS here), though
// each group is even in itself.
TEST(LoudnessReport, AGroupAwayFromTheVoicesFails) {
  struct Case {
    const char* group;
    double lufs;          // every clip of the group
    const char* failure;  // empty: passes
  };
  const Case cases[] = {
      {"drums", -13.6, "drums: mean"}, {"drums", -13.4, ""}, {"drums", -10.4, "drums: mean"},
      {"songs", -10.4, "songs: mean"}, {"songs", -10.6, ""}, {"songs", -13.6, "songs: mean"}};
  for (const Case& c : cases) {
    std::vector<bake::ClipLoudness> clips = even_bank();
    for (bake::ClipLoudness& x : clips) {
      if (bake::loudness_group(x.name) == c.group) x.loudness.loudest_lufs = c.lufs;
    }
    const bake::LoudnessReport report = bake::loudness_report(clips);
    if (std::string(c.failure).empty()) {
      EXPECT_TRUE(report.failures.empty()) << c.group << " at " << c.lufs << ": " << report.failures.front();
    } else {
      ASSERT_EQ(report.failures.size(), 1U) << c.group << " at " << c.lufs;
      EXPECT_EQ(report.failures[0].rfind(c.failure, 0), 0U) << report.failures[0];
    }
  }
}

}  // namespace
