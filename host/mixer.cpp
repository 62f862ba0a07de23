#include "host/mixer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace host {
namespace {

constexpr float kCeiling = 0.98F;
// One-pole release toward unity gain, time constant 100 ms: per-frame coefficient 1 - exp(-1 / N) for
// N = 0.1 s of frames (4800 at 48 kHz), which to float precision is 1/N - 1/(2 N^2).
float release_coefficient(int rate) {
  const double frames = 0.1 * rate;
  return static_cast<float>(1.0 / frames - 0.5 / (frames * frames));
}

// NaN and ±Inf read as silence; the comparison is false for NaN.
inline float finite_or_zero(float x) { return std::fabs(x) <= FLT_MAX ? x : 0.0F; }

// The largest step a full-scale fade makes in one frame; a clip whose first frame jumps further fades in.
constexpr float kFadeStep = 1.0F / static_cast<float>(Mixer::kFadeFrames);

float clamped_gain(float gain) { return std::clamp(finite_or_zero(gain), 0.0F, 1.0F); }

}  // namespace

Mixer::Mixer(float master_gain)
    : master_gain_(clamped_gain(master_gain)),
      applied_gain_(master_gain_.load()),
      release_(release_coefficient(kMixRate)) {}

void Mixer::set_master_gain(float gain) { master_gain_.store(clamped_gain(gain), std::memory_order_relaxed); }

void Mixer::set_sample_rate(int rate) {
  if (rate > 0) {
    release_ = release_coefficient(rate);
  }
}

int Mixer::active_voices() const {
  int count = 0;
  for (const Voice& voice : voices_) {
    count += voice.sounding() ? 1 : 0;
  }
  return count;
}

void Mixer::fade_out(Voice& voice) const {
  if (voice.fade_left >= 0) {
    return;
  }
  // Not heard yet (waiting for its start frame): nothing to fade, the voice just goes.
  if (voice.start_at > frames_rendered_.load(std::memory_order_relaxed)) {
    voice.clip = nullptr;
    return;
  }
  // Stopped during its fade-in: the fade-out starts from the level reached, so it only ever goes down.
  voice.fade_left = std::min(voice.faded_in, kFadeFrames);
  voice.faded_in = kFadeFrames;
}

Mixer::Voice& Mixer::free_voice() {
  Voice* sounding_oldest = nullptr;
  int sounding = 0;
  for (Voice& voice : voices_) {
    if (voice.sounding()) {
      ++sounding;
      if (sounding_oldest == nullptr || voice.started < sounding_oldest->started) {
        sounding_oldest = &voice;
      }
    }
  }
  if (sounding >= kMaxVoices) {  // all busy: the oldest fades out, and the new voice takes another slot
    fade_out(*sounding_oldest);
  }
  Voice* target = nullptr;
  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) {
      return voice;
    }
    // Only when every slot holds a tail (a burst of steals within 5 ms): the quietest tail goes.
    if (voice.fade_left >= 0 && (target == nullptr || voice.fade_left < target->fade_left)) {
      target = &voice;
    }
  }
  return *target;
}

void Mixer::apply(const MixCommand& command) {
  switch (command.kind) {
    case MixCommand::Kind::Play: {
      // Only clips whose samples are here can be mixed (a clip may carry just a length).
      if (command.clip == nullptr || command.clip->pcm.empty() || command.clip->channels < 1 ||
          command.clip->channels > 2) {
        return;
      }
      Voice& target = free_voice();
      target.clip = command.clip;
      target.source = command.source;
      target.position = 0;
      target.volume = finite_or_zero(command.volume);
      target.started = start_counter_++;
      target.start_at = command.start_at;
      target.fade_left = -1;
      float first = std::fabs(command.clip->sample(0));
      if (command.clip->channels == 2) {
        first = std::max(first, std::fabs(command.clip->sample(1)));
      }
      target.faded_in = first * std::fabs(target.volume) > kFadeStep ? 0 : kFadeFrames;
      return;
    }
    case MixCommand::Kind::StopSource:
      for (Voice& voice : voices_) {
        if (voice.clip != nullptr && voice.source == command.source) {
          fade_out(voice);
        }
      }
      return;
    case MixCommand::Kind::StopAll:
      for (Voice& voice : voices_) {
        if (voice.clip != nullptr) {
          fade_out(voice);
        }
      }
      return;
    case MixCommand::Kind::MasterGain:
      set_master_gain(command.volume);
      return;
  }
}

namespace {

// The voice loop at full level: one multiply-add a sample, no branch, no aliasing between the clip and the
// bus, so the compiler vectorises it (see the per-file flags in CMakeLists.txt).
void add_scaled(const std::int16_t* __restrict src, float gain, float* __restrict bus, std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) {
    bus[i] += static_cast<float>(src[i]) * gain;
  }
}

}  // namespace

void Mixer::mix_voice(Voice& voice, std::size_t at, std::size_t frames) {
  const AudioClip& clip = *voice.clip;
  const std::size_t total = clip.frames();
  std::size_t count = std::min(frames, total - voice.position);
  if (voice.fade_left >= 0) {
    count = std::min(count, static_cast<std::size_t>(voice.fade_left));
  }
  const bool stereo = clip.channels == 2;
  if (stereo && !stereo_in_block_) {
    stereo_bus_.fill(0.0F);
    stereo_in_block_ = true;
  }
  const auto stride = static_cast<std::size_t>(clip.channels);
  const std::int16_t* src = clip.pcm.data() + voice.position * stride;
  float* bus = stereo ? stereo_bus_.data() + 2 * at : mono_bus_.data() + at;
  // The 16-bit scale is a power of two, so folding it into the gain rounds exactly as scaling the sample
  // first would.
  const float gain = voice.volume * AudioClip::kScale;
  if (voice.faded_in >= kFadeFrames && voice.fade_left < 0) {  // at full level: the plain loop
    add_scaled(src, gain, bus, count * stride);
  } else {
    // Linear ramps of one fade step a frame.
    for (std::size_t i = 0; i < count; ++i) {
      float envelope = 1.0F;
      if (voice.faded_in < kFadeFrames) {
        ++voice.faded_in;
        envelope = static_cast<float>(voice.faded_in) * kFadeStep;
      }
      if (voice.fade_left >= 0) {
        --voice.fade_left;
        envelope = std::min(envelope, static_cast<float>(voice.fade_left) * kFadeStep);
      }
      const float g = voice.volume * envelope;
      for (std::size_t c = 0; c < stride; ++c) {
        bus[i * stride + c] += static_cast<float>(src[i * stride + c]) * AudioClip::kScale * g;
      }
    }
  }
  voice.position += count;
  if (voice.position >= total || voice.fade_left == 0) {
    voice.clip = nullptr;
    voice.fade_left = -1;
  }
}

void Mixer::render(float* interleaved_stereo, std::size_t frames) {
  MixCommand command;
  while (ring_.pop(command)) {
    apply(command);
  }
  peak_voices_ = std::max(peak_voices_, active_voices());
  for (std::size_t done = 0; done < frames; done += kBlockFrames) {
    render_block(interleaved_stereo + 2 * done, std::min(kBlockFrames, frames - done));
  }
}

void Mixer::render_block(float* interleaved_stereo, std::size_t frames) {
  const std::uint64_t first_frame = frames_rendered_.load(std::memory_order_relaxed);
  std::fill_n(mono_bus_.begin(), frames, 0.0F);
  stereo_in_block_ = false;
  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) {
      continue;
    }
    // A voice due later in this block starts at its own frame; one due after it waits.
    std::size_t skip = 0;
    if (voice.start_at > first_frame) {
      if (voice.start_at - first_frame >= frames) {
        continue;
      }
      skip = static_cast<std::size_t>(voice.start_at - first_frame);
    }
    mix_voice(voice, skip, frames - skip);
  }
  finish_block(interleaved_stereo, frames);
  frames_rendered_.store(first_frame + frames, std::memory_order_release);
}

void Mixer::finish_block(float* interleaved_stereo, std::size_t frames) {
  float* out = interleaved_stereo;
  const float* mono = mono_bus_.data();
  const float* both = stereo_bus_.data();
  const bool stereo = stereo_in_block_;
  // Master gain, gliding to its target by at most one fade step a frame; then the master limiter: instant
  // attack per frame, smooth release back toward unity. Kept in locals so that no store to the output
  // makes the compiler reload them.
  const float target = master_gain_.load(std::memory_order_relaxed);
  const float release = release_;
  float master = applied_gain_;
  float gain = limiter_gain_;
  LimiterPeaks peaks = limiter_peaks_;
  for (std::size_t i = 0; i < frames; ++i) {
    float left = stereo ? both[2 * i] + mono[i] : mono[i];
    float right = stereo ? both[2 * i + 1] + mono[i] : mono[i];
    master += std::clamp(target - master, -kFadeStep, kFadeStep);
    left *= master;
    right *= master;
    float peak = std::max(std::fabs(left), std::fabs(right));
    if (!(peak <= FLT_MAX)) {  // the sum overflowed: drop the frame rather than emit NaN
      peaks.non_finite = true;
      left = right = peak = 0.0F;
    }
    peaks.input = std::max(peaks.input, peak);
    gain += (1.0F - gain) * release;
    if (peak * gain > kCeiling) {
      gain = kCeiling / peak;
    }
    left *= gain;
    right *= gain;
    const float out_peak = std::max(std::fabs(left), std::fabs(right));
    if (!(std::fabs(left) <= FLT_MAX && std::fabs(right) <= FLT_MAX)) {
      peaks.non_finite = true;
    } else {
      peaks.output = std::max(peaks.output, out_peak);
    }
    out[2 * i] = std::clamp(left, -1.0F, 1.0F);
    out[2 * i + 1] = std::clamp(right, -1.0F, 1.0F);
  }
  applied_gain_ = master;
  limiter_gain_ = gain;
  limiter_peaks_ = peaks;
}

}  // namespace host
