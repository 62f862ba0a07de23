#include "host/mixer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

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
      if (command.clip == nullptr || command.clip->samples.empty() || command.clip->channels < 1 ||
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
      const auto& samples = command.clip->samples;
      float first = std::fabs(finite_or_zero(samples[0]));
      if (command.clip->channels == 2) {
        first = std::max(first, std::fabs(finite_or_zero(samples[1])));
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

void Mixer::mix_voice(Voice& voice, float* out, std::size_t frames) {
  const AudioClip& clip = *voice.clip;
  const std::size_t total = clip.frames();
  std::size_t count = std::min(frames, total - voice.position);
  if (voice.fade_left >= 0) {
    count = std::min(count, static_cast<std::size_t>(voice.fade_left));
  }
  const float gain = voice.volume;
  const auto stride = static_cast<std::size_t>(clip.channels);
  const float* src = clip.samples.data() + voice.position * stride;
  if (voice.faded_in >= kFadeFrames && voice.fade_left < 0) {  // at full level: the plain loop
    if (stride == 1) {
      for (std::size_t i = 0; i < count; ++i) {
        const float s = finite_or_zero(src[i]) * gain;
        out[2 * i] += s;
        out[2 * i + 1] += s;
      }
    } else {  // stereo; any extra channels are ignored
      for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] += finite_or_zero(src[i * stride]) * gain;
        out[2 * i + 1] += finite_or_zero(src[i * stride + 1]) * gain;
      }
    }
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
      const float g = gain * envelope;
      const float left = finite_or_zero(src[i * stride]) * g;
      out[2 * i] += left;
      out[2 * i + 1] += stride == 1 ? left : finite_or_zero(src[i * stride + 1]) * g;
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
  if (frames == 0) {
    return;
  }

  float* out = interleaved_stereo;
  std::memset(out, 0, frames * 2 * sizeof(float));
  const std::uint64_t first_frame = frames_rendered_.load(std::memory_order_relaxed);

  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) {
      continue;
    }
    // A voice due later in this render starts at its own frame; one due after it waits.
    std::size_t skip = 0;
    if (voice.start_at > first_frame) {
      if (voice.start_at - first_frame >= frames) {
        continue;
      }
      skip = static_cast<std::size_t>(voice.start_at - first_frame);
    }
    mix_voice(voice, out + 2 * skip, frames - skip);
  }

  // Master gain, gliding to its target by at most one fade step a frame.
  const float target = master_gain_.load(std::memory_order_relaxed);
  float master = applied_gain_;
  for (std::size_t i = 0; i < frames; ++i) {
    master += std::clamp(target - master, -kFadeStep, kFadeStep);
    out[2 * i] *= master;
    out[2 * i + 1] *= master;
  }
  applied_gain_ = master;

  // Master limiter: instant attack per frame, smooth release back toward unity.
  float gain = limiter_gain_;
  for (std::size_t i = 0; i < frames; ++i) {
    float left = out[2 * i];
    float right = out[2 * i + 1];
    float peak = std::max(std::fabs(left), std::fabs(right));
    if (!(peak <= FLT_MAX)) {  // the sum overflowed: drop the frame rather than emit NaN
      limiter_peaks_.non_finite = true;
      left = right = peak = 0.0F;
    }
    limiter_peaks_.input = std::max(limiter_peaks_.input, peak);
    gain += (1.0F - gain) * release_;
    if (peak * gain > kCeiling) {
      gain = kCeiling / peak;
    }
    left *= gain;
    right *= gain;
    const float out_peak = std::max(std::fabs(left), std::fabs(right));
    if (!(std::fabs(left) <= FLT_MAX && std::fabs(right) <= FLT_MAX)) {
      limiter_peaks_.non_finite = true;
    } else {
      limiter_peaks_.output = std::max(limiter_peaks_.output, out_peak);
    }
    out[2 * i] = std::clamp(left, -1.0F, 1.0F);
    out[2 * i + 1] = std::clamp(right, -1.0F, 1.0F);
  }
  limiter_gain_ = gain;

  frames_rendered_.store(frames_rendered_.load(std::memory_order_relaxed) + frames,
                         std::memory_order_release);
}

}  // namespace host
