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
  enum class Kind : std::uint8_t { Play, StopSource, StopAll, MasterGain };
  Kind kind = Kind::Play;
  std::uint32_t source = 0;         // audio source id chosen by the caller
  const AudioClip* clip = nullptr;  // kept alive by the caller for as long as the mixer may play it
  float volume = 1.0F;              // MasterGain: the new master gain
  // Play only: the mixer frame (frames_rendered) at which the clip's first sample sounds. A frame already
  // rendered, 0 included, starts it at the beginning of the next render.
  std::uint64_t start_at = 0;
};

// Renders every playing voice into interleaved stereo at kMixRate (or the rate set). One producer (the main
// thread) pushes commands; one consumer (the audio thread, or the headless host) renders. Commands are
// applied at the start of the next render call, so a note pushed now starts on that call's first frame,
// or on the frame its start_at names, to the sample. Nothing is cut: a stopped or stolen voice fades out
// over kFadeFrames, and a clip whose first sample would be a jump fades in over as many.
class Mixer {
 public:
  static constexpr int kMaxVoices = 64;               // beyond this the oldest voice is stolen
  static constexpr int kFadeFrames = kMixRate / 200;  // 5 ms
  // The mix is scaled by the master gain before the limiter: 6 dB below full scale by default, so that
  // ten notes at once stay below the limiter's ceiling.
  static constexpr float kDefaultMasterGain = 0.5F;

  explicit Mixer(float master_gain = kDefaultMasterGain);

  // Any thread: the master gain, 0 to 1 (others are clamped, NaN reads as 0). The mix glides to a new
  // gain over kFadeFrames, so a change does not click.
  void set_master_gain(float gain);
  float master_gain() const { return master_gain_.load(std::memory_order_relaxed); }

  // Before rendering: the rate it renders at (kMixRate unless a device runs at another), so the limiter
  // keeps its timing. Clips must be at that rate too.
  void set_sample_rate(int rate);

  // Main thread. False if the ring is full (the command is dropped).
  bool push(const MixCommand& command) { return ring_.push(command); }
  // Audio thread: applies a command now, for a front end that makes its commands on the audio thread
  // itself, where the ring would cross no thread. It takes effect from the next render's first frame.
  void apply(const MixCommand& command);

  // Audio thread. Writes frames * 2 floats, never allocates, never blocks.
  void render(float* interleaved_stereo, std::size_t frames);

  // Audio thread or tests: number of voices sounding now (a voice fading out after a stop or a steal
  // no longer counts).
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
    std::uint64_t started = 0;   // start order, to find the oldest
    std::uint64_t start_at = 0;  // mixer frame of the first sample; a waiting voice holds its slot
    int faded_in = kFadeFrames;  // frames of the fade-in done; kFadeFrames once at full level
    int fade_left = -1;          // frames of the fade-out left; -1 while the voice sounds on
    bool sounding() const { return clip != nullptr && fade_left < 0; }
  };

  // Frames mixed at a time: the voices add into buses of this many frames, then the buses are summed,
  // scaled and limited into the caller's interleaved output.
  static constexpr std::size_t kBlockFrames = 256;

  Voice& free_voice();
  void fade_out(Voice& voice) const;
  void render_block(float* interleaved_stereo, std::size_t frames);
  // Adds `frames` frames of the voice from bus frame `at` on; a stereo clip into the stereo bus.
  void mix_voice(Voice& voice, std::size_t at, std::size_t frames);
  void finish_block(float* interleaved_stereo, std::size_t frames);

  CommandRing<MixCommand, 1024> ring_;
  // Each sounding voice may leave one fading tail behind when it is stolen.
  std::array<Voice, std::size_t{2} * kMaxVoices> voices_{};
  std::atomic<float> master_gain_;
  float applied_gain_;
  std::uint64_t start_counter_ = 0;
  float limiter_gain_ = 1.0F;
  float release_;  // per-frame limiter release toward unity
  int peak_voices_ = 0;
  LimiterPeaks limiter_peaks_;
  std::atomic<std::uint64_t> frames_rendered_{0};
  // Mono voices sum into one bus, heard on both sides; stereo voices into an interleaved stereo bus (laid
  // out as the clips are, so a stereo voice is one flat loop too), cleared only in a block that has one.
  std::array<float, kBlockFrames> mono_bus_{};
  std::array<float, 2 * kBlockFrames> stereo_bus_{};
  bool stereo_in_block_ = false;
};

}  // namespace host
