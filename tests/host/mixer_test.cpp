#include "host/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

// Levels below are multiples of 1/1024, which 16-bit samples hold exactly, so sums compare exactly too.
ClipRef clip_of(int channels, const std::vector<float>& samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "synthetic";
  clip->channels = channels;
  clip->pcm = to_pcm16(samples);
  return clip;
}

ClipRef constant(float level, std::size_t frames) { return clip_of(1, std::vector<float>(frames, level)); }

// A mono ramp 1/1024, 2/1024, ...: every frame differs, so an off-by-one in positions shows.
float ramp_at(std::size_t frame) { return static_cast<float>(frame + 1) / 1024.0F; }
ClipRef ramp(std::size_t frames) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = ramp_at(i);
  }
  return clip_of(1, samples);
}

TEST(Pcm16, RoundsToTheNearestSampleAndClamps) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float x;
    std::int16_t pcm;
  };
  for (const Case c : {Case{0.0F, 0}, Case{0.25F, 8192}, Case{-0.5F, -16384}, Case{1.0F, 32767},
                       Case{-1.0F, -32768}, Case{1.5F, 32767}, Case{-7.0F, -32768}, Case{kInf, 32767},
                       Case{-kInf, -32768}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                       Case{1.4F / 32768.0F, 1}, Case{1.6F / 32768.0F, 2}, Case{-1.6F / 32768.0F, -2}}) {
    EXPECT_EQ(to_pcm16(c.x), c.pcm) << c.x;
  }
  AudioClip clip;
  clip.pcm = {-32768, 16384, 32767};
  EXPECT_EQ(clip.sample(0), -1.0F);
  EXPECT_EQ(clip.sample(1), 0.5F);
  EXPECT_EQ(clip.sample(2), 32767.0F / 32768.0F);
}

TEST(MakeTone, LengthAndClickFreeEnds) {
  const ClipRef tone = make_tone("t", 0.25, 1000.0, 0.8F);
  ASSERT_EQ(tone->channels, 1);
  ASSERT_EQ(tone->frames(), static_cast<std::size_t>(kMixRate / 4));
  float peak = 0.0F;
  for (std::size_t i = 0; i < tone->pcm.size(); ++i) {
    peak = std::max(peak, std::fabs(tone->sample(i)));
  }
  EXPECT_NEAR(peak, 0.8F, 1e-3F);
  // Onset is audible at once but starts from a ramp, and the tail fades out.
  EXPECT_GT(tone->sample(0), 0.0F);
  EXPECT_LT(tone->sample(0), 0.01F);
  EXPECT_LT(std::fabs(tone->sample(tone->pcm.size() - 1)), 0.01F);
  EXPECT_TRUE(make_tone("none", 0.0, 440.0)->pcm.empty());
}

class MixerTest : public ::testing::Test {
 protected:
  void play(const ClipRef& clip, std::uint32_t source, float volume = 1.0F) {
    ASSERT_TRUE(mixer_.push({MixCommand::Kind::Play, source, clip.get(), volume}));
  }
  void stop(std::uint32_t source) { ASSERT_TRUE(mixer_.push({MixCommand::Kind::StopSource, source})); }
  void stop_all() { ASSERT_TRUE(mixer_.push({MixCommand::Kind::StopAll})); }

  std::vector<float> render(std::size_t frames) {
    std::vector<float> out(frames * 2, -7.0F);  // garbage the mixer must overwrite
    mixer_.render(out.data(), frames);
    return out;
  }

  // At unity master gain, so the cases below read the mix itself.
  Mixer mixer_{1.0F};
};

TEST_F(MixerTest, PlayStartsOnFirstFrameAndOverlappingPlaysSum) {
  const ClipRef tone = make_tone("a", 0.05, 440.0, 0.2F);
  ASSERT_NE(tone->pcm[0], 0);
  play(tone, 1);
  std::vector<float> out = render(kRenderQuantum);
  EXPECT_FLOAT_EQ(out[0], tone->sample(0));
  EXPECT_FLOAT_EQ(out[1], tone->sample(0));

  // Second play of the same clip, one quantum later: the two copies add up frame by frame.
  play(tone, 2);
  out = render(kRenderQuantum);
  for (int i = 0; i < kRenderQuantum; ++i) {
    const float expected = tone->sample(kRenderQuantum + i) + tone->sample(i);
    ASSERT_FLOAT_EQ(out[2 * i], expected) << "frame " << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << "frame " << i;
  }
  EXPECT_EQ(mixer_.active_voices(), 2);
}

// A voice scheduled at a mixer frame starts there to the sample: inside the next render, several renders
// later, or at once when the frame has already been rendered; until then it holds its slot silently.
struct StartCase {
  std::uint64_t start_at;
  std::size_t first_sound;  // output frame (counted from the render after the push) of the first sample
};

class MixerStartAt : public MixerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MixerStartAt, FirstSampleLandsOnItsFrame) {
  render(kRenderQuantum);  // the mixer clock is now 128
  const ClipRef clip = ramp(300);
  ASSERT_TRUE(mixer_.push({MixCommand::Kind::Play, 1, clip.get(), 1.0F, GetParam().start_at}));
  std::vector<float> out;
  for (int i = 0; i < 6; ++i) {
    const std::vector<float> part = render(kRenderQuantum);
    out.insert(out.end(), part.begin(), part.end());
    if (i == 0) {
      EXPECT_EQ(mixer_.active_voices(), 1) << "waiting or sounding, the voice holds a slot";
    }
  }
  const std::size_t first = GetParam().first_sound;
  for (std::size_t f = 0; f < first; ++f) {
    ASSERT_EQ(out[2 * f], 0.0F) << "frame " << f;
  }
  for (std::size_t k = 0; k < 300; ++k) {
    ASSERT_EQ(out[2 * (first + k)], ramp_at(k)) << "clip frame " << k;
  }
  EXPECT_EQ(out[2 * (first + 300)], 0.0F);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerStartAt,
                         ::testing::Values(StartCase{0, 0}, StartCase{100, 0}, StartCase{128, 0},
                                           StartCase{129, 1}, StartCase{200, 72}, StartCase{255, 127},
                                           StartCase{256, 128}, StartCase{421, 293}));

struct RoutingCase {
  int channels;
  std::vector<float> frame;
  float volume;
  float left;
  float right;
};

class MixerRouting : public MixerTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(MixerRouting, ChannelsAndVolume) {
  const RoutingCase& c = GetParam();
  std::vector<float> samples;
  for (int i = 0; i < Mixer::kFadeFrames + 4; ++i) {
    samples.insert(samples.end(), c.frame.begin(), c.frame.end());
  }
  const ClipRef clip = clip_of(c.channels, samples);
  play(clip, 1, c.volume);
  render(Mixer::kFadeFrames);  // past the fade-in
  const std::vector<float> out = render(4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], c.left);
    EXPECT_FLOAT_EQ(out[2 * i + 1], c.right);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerRouting,
    ::testing::Values(RoutingCase{1, {0.5F}, 1.0F, 0.5F, 0.5F}, RoutingCase{1, {0.5F}, 0.25F, 0.125F, 0.125F},
                      RoutingCase{2, {0.375F, -0.25F}, 1.0F, 0.375F, -0.25F},
                      RoutingCase{2, {0.375F, -0.25F}, 0.5F, 0.1875F, -0.125F},
                      RoutingCase{1, {0.5F}, std::numeric_limits<float>::quiet_NaN(), 0.0F, 0.0F}),
    [](const auto& info) {
      const RoutingCase& c = info.param;
      return std::string(c.channels == 1 ? "Mono" : "Stereo") + "_Volume" +
             (std::isnan(c.volume) ? std::string("NaN") : std::to_string(std::lround(c.volume * 100)));
    });

TEST_F(MixerTest, StopSourceStopsOnlyThatSourceAndStopAllStopsEverything) {
  const ClipRef a = constant(0.0078125F, 48000);
  const ClipRef b = constant(0.015625F, 48000);
  const ClipRef c = constant(0.03125F, 48000);
  play(a, 1);
  play(b, 2);
  play(b, 2);
  play(c, 3);
  render(Mixer::kFadeFrames);  // past the fade-in
  EXPECT_EQ(render(1)[0], 0.0703125F);

  stop(2);
  stop(99);  // unknown source: nothing happens
  render(1);
  EXPECT_EQ(mixer_.active_voices(), 2);
  render(Mixer::kFadeFrames);  // past the fade-out
  std::vector<float> out = render(1);
  EXPECT_EQ(out[0], 0.0390625F);

  stop_all();
  render(Mixer::kFadeFrames);
  EXPECT_EQ(mixer_.active_voices(), 0);
  out = render(8);
  EXPECT_EQ(mixer_.active_voices(), 0);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0F; }));
}

TEST_F(MixerTest, VoiceCapStealsTheOldest) {
  constexpr int kExtra = 5;
  const ClipRef quiet = constant(0.001F, 48000);
  for (int s = 1; s <= Mixer::kMaxVoices + kExtra; ++s) {
    play(quiet, static_cast<std::uint32_t>(s));
  }
  render(1);
  EXPECT_EQ(mixer_.active_voices(), Mixer::kMaxVoices);
  EXPECT_EQ(mixer_.peak_voices(), Mixer::kMaxVoices);

  // Stopping a stolen source changes nothing; stopping a surviving one frees its voice.
  int expected = Mixer::kMaxVoices;
  for (int s = 1; s <= Mixer::kMaxVoices + kExtra; ++s) {
    stop(static_cast<std::uint32_t>(s));
    render(1);
    if (s > kExtra) {
      --expected;
    }
    ASSERT_EQ(mixer_.active_voices(), expected) << "after stopping source " << s;
  }
}

TEST_F(MixerTest, NullAndEmptyPlaysAreIgnoredAndStealNothing) {
  const ClipRef quiet = constant(0.001F, 48000);
  const ClipRef empty = clip_of(1, {});
  for (int s = 1; s <= Mixer::kMaxVoices; ++s) {
    play(quiet, static_cast<std::uint32_t>(s));
  }
  ASSERT_TRUE(mixer_.push({MixCommand::Kind::Play, 1000, nullptr, 1.0F}));
  play(empty, 1001);
  render(1);
  EXPECT_EQ(mixer_.active_voices(), Mixer::kMaxVoices);
  stop(1);  // the oldest is still there
  render(1);
  EXPECT_EQ(mixer_.active_voices(), Mixer::kMaxVoices - 1);
}

TEST_F(MixerTest, LimiterKeepsLoudStormInRangeAndRecovers) {
  std::vector<ClipRef> loud;
  for (int k = 0; k < 50; ++k) {
    loud.push_back(make_tone("loud", 0.2, 220.0 + 10.0 * k, 1.0F));
  }
  // Ten new notes on each of five quanta, so the attack also happens mid-storm.
  float max_abs = 0.0F;
  int quanta = 0;
  for (; quanta < 5 || mixer_.active_voices() > 0; ++quanta) {
    ASSERT_LT(quanta, 200) << "the notes never end";
    if (quanta < 5) {
      for (int k = 0; k < 10; ++k) {
        play(loud[static_cast<std::size_t>(quanta * 10 + k)], 1);
      }
    }
    for (float s : render(kRenderQuantum)) {
      ASSERT_TRUE(std::isfinite(s));
      max_abs = std::max(max_abs, std::fabs(s));
    }
  }
  EXPECT_LE(max_abs, 1.0F);
  EXPECT_GT(max_abs, 0.9F);  // limited, not silenced
  EXPECT_EQ(mixer_.peak_voices(), 50);

  // Right after the storm the gain is still down; after a second it is back to unity.
  const ClipRef quiet = constant(0.1F, kMixRate * 2);
  play(quiet, 2);
  const std::vector<float> first = render(1);
  EXPECT_LT(first[0], 0.05F);
  render(kMixRate - 1);
  const std::vector<float> later = render(kRenderQuantum);
  for (float s : later) {
    ASSERT_NEAR(s, 0.1F, 1e-4F);
  }
}

// At whatever rate a device runs, the limiter closes 1 - 1/e of its gap to unity in 100 ms.
class MixerRate : public ::testing::TestWithParam<int> {};

TEST_P(MixerRate, LimiterReleaseTakesAHundredMillisecondsAtAnyRate) {
  const int rate = GetParam();
  Mixer mixer(1.0F);
  mixer.set_sample_rate(rate);
  // The loud clip (a level of 2, at twice full scale) fades in (its first sample is a jump) and ends on a
  // full-level frame.
  const ClipRef loud = constant(0.5F, Mixer::kFadeFrames);
  const ClipRef quiet = constant(0.1F, static_cast<std::size_t>(rate));
  std::vector<float> out(2 * static_cast<std::size_t>(rate));
  mixer.push({MixCommand::Kind::Play, 1, loud.get(), 4.0F});
  mixer.render(out.data(), Mixer::kFadeFrames);
  EXPECT_NEAR(out[2 * (Mixer::kFadeFrames - 1)], 0.98F, 1e-6F);  // limited to the ceiling: the gain is 0.49
  mixer.push({MixCommand::Kind::Play, 2, quiet.get(), 1.0F});
  const auto tenth = static_cast<std::size_t>(rate / 10);
  mixer.render(out.data(), tenth);
  const float gain = out[2 * (tenth - 1)] / quiet->sample(0);
  EXPECT_NEAR(gain, 1.0F - 0.51F * std::exp(-1.0F), 1e-3F);
}

INSTANTIATE_TEST_SUITE_P(DeviceRates, MixerRate, ::testing::Values(48000, 44100, 22050));

// Clips cannot hold a non-finite value (16-bit samples), but a volume can: an infinite one reads as silence,
// and a huge finite one that overflows the sum still leaves the output in range.
TEST_F(MixerTest, NonFiniteVolumesReadAsSilence) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const ClipRef good = constant(0.125F, Mixer::kFadeFrames + 8);
  const ClipRef quiet_onset = clip_of(1, {0.0F, 0.25F, 0.25F});
  play(good, 2);
  render(Mixer::kFadeFrames);  // past the fade-in
  play(quiet_onset, 3, kInf);
  play(quiet_onset, 4, -kInf);
  const std::vector<float> out = render(8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[2 * i], 0.125F) << "frame " << i;
    EXPECT_EQ(out[2 * i + 1], 0.125F) << "frame " << i;
  }
}

TEST_F(MixerTest, HugeFiniteVolumesStayInRange) {
  const ClipRef full = constant(1.0F, Mixer::kFadeFrames + 16);
  for (int s = 0; s < 4; ++s) {  // past the fade-in, the sum overflows to infinity
    play(full, 1, 3e38F);
  }
  for (float s : render(Mixer::kFadeFrames + 16)) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LE(std::fabs(s), 1.0F);
  }
  EXPECT_TRUE(mixer_.limiter_peaks().non_finite);
}

struct LengthCase {
  std::size_t clip_frames;
  std::size_t chunk;
};

class MixerLength : public MixerTest, public ::testing::WithParamInterface<LengthCase> {};

// Rendering in chunks of any size (with empty renders in between) plays the clip exactly once,
// sample for sample, and frees the voice on the frame its last sample is heard.
TEST_P(MixerLength, VoiceEndsAfterExactlyClipFrames) {
  const auto [clip_frames, chunk] = GetParam();
  const ClipRef clip = ramp(clip_frames);
  play(clip, 1);
  mixer_.render(nullptr, 0);
  EXPECT_EQ(mixer_.active_voices(), 1);

  std::vector<float> heard;
  std::size_t done = 0;
  while (done < clip_frames + 50) {
    const std::size_t n = std::min(chunk, clip_frames + 50 - done);
    const std::vector<float> out = render(n);
    mixer_.render(nullptr, 0);
    heard.insert(heard.end(), out.begin(), out.end());
    done += n;
    const int expected_active = done < clip_frames ? 1 : 0;
    ASSERT_EQ(mixer_.active_voices(), expected_active) << "after " << done << " frames";
  }
  EXPECT_EQ(mixer_.frames_rendered(), clip_frames + 50);
  for (std::size_t i = 0; i < clip_frames + 50; ++i) {
    const float expected = i < clip_frames ? ramp_at(i) : 0.0F;
    ASSERT_EQ(heard[2 * i], expected) << "frame " << i;
    ASSERT_EQ(heard[2 * i + 1], expected) << "frame " << i;
  }

  // The freed voice is reused from the clip's start.
  play(clip, 2);
  EXPECT_EQ(render(1)[0], ramp_at(0));
  EXPECT_EQ(mixer_.active_voices(), clip_frames > 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerLength,
                         ::testing::Values(LengthCase{1, 1}, LengthCase{1, 128}, LengthCase{128, 128},
                                           LengthCase{129, 128}, LengthCase{300, 7}, LengthCase{300, 1},
                                           LengthCase{300, 299}, LengthCase{300, 1000}),
                         [](const auto& info) {
                           return std::to_string(info.param.clip_frames) + "Frames_InChunksOf" +
                                  std::to_string(info.param.chunk);
                         });

TEST_F(MixerTest, FullRingRejectsPushesWithoutHarm) {
  const ClipRef quiet = constant(0.001F, 4800);
  int accepted = 0;
  while (mixer_.push({MixCommand::Kind::Play, static_cast<std::uint32_t>(accepted), quiet.get(), 1.0F})) {
    ASSERT_LT(++accepted, 1 << 20) << "the ring never fills";
  }
  EXPECT_GT(accepted, Mixer::kMaxVoices);
  EXPECT_FALSE(mixer_.push({MixCommand::Kind::StopAll}));

  render(kRenderQuantum);
  EXPECT_EQ(mixer_.active_voices(), Mixer::kMaxVoices);
  // The rejected StopAll was dropped; after the drain the ring takes commands again.
  stop_all();
  render(1);
  EXPECT_EQ(mixer_.active_voices(), 0);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// Largest frame-to-frame step of the left channel, counting from `previous` (the frame before the span).
float largest_step(const std::vector<float>& out, float previous) {
  float step = 0.0F;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    step = std::max(step, std::fabs(out[i] - previous));
    previous = out[i];
  }
  return step;
}

// A fade over kFadeFrames moves a level L by L / kFadeFrames a frame. So on a constant clip, where the
// sound itself never steps, no start, stop or steal may step further than that (twice that for a steal:
// the stolen voice fades out while the new one fades in). A cut, as before, steps by L itself.
constexpr float kLevel = 0.75F;
constexpr float kFadeBound = kLevel / Mixer::kFadeFrames * 1.001F;

TEST_F(MixerTest, StartsAndStopsFadeInsteadOfJumping) {
  const ClipRef dc = constant(kLevel, kMixRate);
  play(dc, 1);
  std::vector<float> out = render(Mixer::kFadeFrames + 16);
  EXPECT_LE(largest_step(out, 0.0F), kFadeBound) << "the start";
  EXPECT_GT(out[0], 0.0F) << "heard from the first frame";
  EXPECT_FLOAT_EQ(out[2 * (Mixer::kFadeFrames + 8)], kLevel) << "then at full level";

  stop(1);
  out = render(Mixer::kFadeFrames + 16);
  EXPECT_LE(largest_step(out, kLevel), kFadeBound) << "the stop";
  EXPECT_GT(out[2 * (Mixer::kFadeFrames / 2)], 0.3F) << "still fading half way";
  EXPECT_EQ(out[2 * Mixer::kFadeFrames], 0.0F) << "silent after 5 ms";
  EXPECT_EQ(mixer_.active_voices(), 0);

  // Stopped during its own fade-in: the level turns down from where it is.
  play(dc, 2);
  out = render(Mixer::kFadeFrames / 2);
  const float reached = out[out.size() - 2];
  stop(2);
  const std::vector<float> after = render(Mixer::kFadeFrames + 16);
  EXPECT_LE(largest_step(after, reached), kFadeBound);
  EXPECT_LE(after[0], reached);

  play(dc, 3);
  render(Mixer::kFadeFrames);
  stop_all();
  EXPECT_LE(largest_step(render(Mixer::kFadeFrames + 16), kLevel), kFadeBound) << "stop all";
}

TEST_F(MixerTest, AStolenVoiceFadesOutWhileItsSuccessorFadesIn) {
  // Sixty-four voices at +L/64 fill the mixer; a sixty-fifth at -L/64 steals the oldest.
  const float share = kLevel / Mixer::kMaxVoices;
  const ClipRef up = constant(share, kMixRate);
  const ClipRef down = constant(-share, kMixRate);
  for (int s = 1; s <= Mixer::kMaxVoices; ++s) {
    play(up, static_cast<std::uint32_t>(s));
  }
  std::vector<float> out = render(Mixer::kFadeFrames + 16);
  const float full = out[out.size() - 2];
  ASSERT_NEAR(full, kLevel, 1e-4F);
  play(down, 100);
  out = render(Mixer::kFadeFrames + 16);
  EXPECT_LE(largest_step(out, full), 2 * share / Mixer::kFadeFrames * 1.01F);
  EXPECT_NEAR(out[out.size() - 2], kLevel - 2 * share, 1e-4F) << "one voice gone, the new one in";
  EXPECT_EQ(mixer_.active_voices(), Mixer::kMaxVoices);
}

// A clip that starts from silence (as baked clips do) plays sample for sample from its first frame.
TEST_F(MixerTest, AQuietOnsetIsNotFaded) {
  const ClipRef tone = make_tone("t", 0.05, 440.0, 0.8F);
  play(tone, 1);
  const std::vector<float> out = render(64);
  for (std::size_t i = 0; i < 64; ++i) {
    ASSERT_EQ(out[2 * i], tone->sample(i)) << "frame " << i;
  }
}

TEST(MixerGain, SixDecibelsOfHeadroomByDefaultAndGlidingChanges) {
  Mixer mixer;
  EXPECT_FLOAT_EQ(mixer.master_gain(), Mixer::kDefaultMasterGain);
  const ClipRef clip = constant(kLevel, kMixRate);
  ASSERT_TRUE(mixer.push({MixCommand::Kind::Play, 1, clip.get(), 1.0F}));
  std::vector<float> out(2 * 512);
  mixer.render(out.data(), 512);
  EXPECT_FLOAT_EQ(out[2 * 511], kLevel * 0.5F);

  // Ten notes whose peaks add up to 1.8 stay below the limiter's ceiling (0.98) at the default gain.
  Mixer ten;
  const ClipRef note = make_tone("n", 0.1, 440.0, 0.18F);
  for (int k = 0; k < 10; ++k) {
    ASSERT_TRUE(ten.push({MixCommand::Kind::Play, static_cast<std::uint32_t>(k), note.get(), 1.0F}));
  }
  std::vector<float> chord(2 * kMixRate / 10);
  ten.render(chord.data(), chord.size() / 2);
  const float chord_peak = *std::max_element(chord.begin(), chord.end());
  EXPECT_NEAR(chord_peak, 0.9F, 0.01F) << "the sum itself, halved, not limited";

  // A parent's cap glides down (through the command ring, as front ends send it) without a step.
  ASSERT_TRUE(mixer.push({MixCommand::Kind::MasterGain, 0, nullptr, 0.35F * Mixer::kDefaultMasterGain}));
  mixer.render(out.data(), 512);
  EXPECT_LE(largest_step(out, kLevel * 0.5F), kLevel / Mixer::kFadeFrames * 1.001F);
  EXPECT_FLOAT_EQ(out[2 * 511], kLevel * 0.175F);

  struct Case {
    float asked;
    float gain;
  };
  for (const Case c :
       {Case{2.0F, 1.0F}, Case{-1.0F, 0.0F}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0F}}) {
    mixer.set_master_gain(c.asked);
    EXPECT_EQ(mixer.master_gain(), c.gain) << c.asked;
  }
}

}  // namespace
}  // namespace host
