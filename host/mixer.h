#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host/audio_clip.h"
#include "host/command_ring.h"

namespace host {

// What the main thread asks of the mixer. Plain data: pushing one allocates nothing.
struct MixCommand {
  enum class Kind : std::uint8_t { Play, StopSource, StopAll };
  Kind kind = Kind::Play;
  std::uint32_t source = 0;         // audio source id chosen by the caller
  const AudioClip* clip = nullptr;  // kept alive by the caller for as long as the mixer may play it
  float volume = 1.0F;
};

// Renders every playing voice into interleaved stereo at kMixRate. One producer (the main thread)
// pushes commands; one consumer (the audio thread, or the headless host) renders. Commands are
// applied at the start of the next render call, so a note pushed now starts on that call's first frame.
class Mixer {
 public:
  static constexpr int kMaxVoices = 64;  // beyond this the oldest voice is stolen

  // Main thread. False if the ring is full (the command is dropped).
  bool push(const MixCommand& command) { return ring_.push(command); }

  // Audio thread. Writes frames * 2 floats, never allocates, never blocks.
  void render(float* interleaved_stereo, std::size_t frames);

  // Audio thread or tests: number of voices sounding now.
  int active_voices() const;
  // Frames rendered since construction; readable from any thread.
  std::uint64_t frames_rendered() const { return frames_rendered_.load(std::memory_order_acquire); }
  // Largest voice count seen, for summaries.
  int peak_voices() const { return peak_voices_; }
  // What the limiter saw, for checks that must not be hidden by its clamp: the largest magnitude at its
  // input and at its output before the final clamp, and whether either was ever not a finite number.
  struct LimiterPeaks {
    float input = 0;
    float output = 0;
    bool non_finite = false;
  };
  const LimiterPeaks& limiter_peaks() const { return limiter_peaks_; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    std::uint32_t source = 0;
    std::size_t position = 0;  // next frame of the clip to mix
    float volume = 1.0F;
    std::uint64_t started = 0;  // start order, to find the oldest
  };

  void apply(const MixCommand& command);

  CommandRing<MixCommand, 1024> ring_;
  std::array<Voice, kMaxVoices> voices_{};
  std::uint64_t start_counter_ = 0;
  float limiter_gain_ = 1.0F;
  int peak_voices_ = 0;
  LimiterPeaks limiter_peaks_;
  std::atomic<std::uint64_t> frames_rendered_{0};
};

}  // namespace host
