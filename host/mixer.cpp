#include "host/mixer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace host {
namespace {

constexpr float kCeiling = 0.98F;
// One-pole release toward unity gain, time constant 100 ms: per-frame coefficient 1 - exp(-1 / 4800),
// which to float precision is 1/4800 - 1/(2 * 4800^2).
constexpr double kReleaseFrames = 0.1 * kMixRate;
constexpr float kRelease = static_cast<float>(1.0 / kReleaseFrames - 0.5 / (kReleaseFrames * kReleaseFrames));

// NaN and ±Inf read as silence; the comparison is false for NaN.
inline float finite_or_zero(float x) { return std::fabs(x) <= FLT_MAX ? x : 0.0F; }

}  // namespace

int Mixer::active_voices() const {
  int count = 0;
  for (const Voice& voice : voices_) {
    count += voice.clip != nullptr ? 1 : 0;
  }
  return count;
}

void Mixer::apply(const MixCommand& command) {
  switch (command.kind) {
    case MixCommand::Kind::Play: {
      // Only clips whose samples are here can be mixed (a clip may carry just a length).
      if (command.clip == nullptr || command.clip->samples.empty() || command.clip->channels < 1 ||
          command.clip->channels > 2) {
        return;
      }
      Voice* target = nullptr;
      for (Voice& voice : voices_) {
        if (voice.clip == nullptr) {
          target = &voice;
          break;
        }
      }
      if (target == nullptr) {  // all busy: steal the oldest
        target = &voices_[0];
        for (Voice& voice : voices_) {
          if (voice.started < target->started) {
            target = &voice;
          }
        }
      }
      target->clip = command.clip;
      target->source = command.source;
      target->position = 0;
      target->volume = finite_or_zero(command.volume);
      target->started = start_counter_++;
      return;
    }
    case MixCommand::Kind::StopSource:
      for (Voice& voice : voices_) {
        if (voice.clip != nullptr && voice.source == command.source) {
          voice.clip = nullptr;
        }
      }
      return;
    case MixCommand::Kind::StopAll:
      for (Voice& voice : voices_) {
        voice.clip = nullptr;
      }
      return;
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

  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) {
      continue;
    }
    const AudioClip& clip = *voice.clip;
    const std::size_t total = clip.frames();
    const std::size_t count = std::min(frames, total - voice.position);
    const float gain = voice.volume;
    const auto stride = static_cast<std::size_t>(clip.channels);
    const float* src = clip.samples.data() + voice.position * stride;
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
    voice.position += count;
    if (voice.position >= total) {
      voice.clip = nullptr;
    }
  }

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
    gain += (1.0F - gain) * kRelease;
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
