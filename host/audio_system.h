#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_clip.h"
#include "host/mixer.h"

namespace host {

// Where mixer commands go: the mixer itself (headless, desktop) or a front end's audio thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool push(const MixCommand& command) = 0;
  // Frames of audio rendered so far: the audio clock.
  virtual std::uint64_t clock() const = 0;
};

// One started, stopped or dropped sound, as a test or the runner reads it back. A dropped sound is one
// the output refused (its command ring was full, or the front end does not have the clip): it never
// sounds, and its source does not read as playing.
struct SoundEvent {
  enum class Kind { Play, Stop, Dropped };
  Kind kind = Kind::Play;
  std::uint64_t frame = 0;  // host frame at the request
  double time = 0;          // host time at the request
  std::uint64_t clock = 0;  // audio clock at which the sound starts (the request's, unless scheduled)
  std::string source;       // the source's object name
  std::string clip;         // clip name (empty for Stop)
  float volume = 1.0F;      // Play: the volume the output was given (the source's, scaled by the press's)
};

// The main-thread side of audio: hands commands to the output, keeps clips alive while they may
// sound, and records what was started (when recording is on).
class AudioSystem {
 public:
  AudioSystem();
  // Front ends replace the default in-process mixer with their own output; null restores it.
  void set_output(AudioOutput* output);
  AudioOutput& output() { return *output_; }
  // The in-process mixer (headless and desktop render from it).
  Mixer& mixer() { return *mixer_; }

  std::uint32_t new_source_id() { return next_source_id_ += 2; }
  std::uint64_t clock() const { return output_->clock(); }
  // start_at: the audio clock of the clip's first sample (0 or a past clock: at once). False if the
  // output refused the command: the clip will not sound.
  [[nodiscard]] bool play(std::uint32_t source, const ClipRef& clip, float volume,
                          std::uint64_t start_at = 0);
  void stop(std::uint32_t source);
  // The volume of the press being handled (a key struck softly or hard), scaling every clip started until
  // it is set back to 1; World::press_world sets it around the press's handlers.
  void set_input_volume(float volume) { input_volume_ = volume; }
  float input_volume() const { return input_volume_; }
  // The mixer's master gain (Mixer::set_master_gain), sent the way notes are, to whichever mixer plays.
  void set_master_gain(float gain);
  // The front end lost every voice at once (its audio thread was made again): whatever was started before
  // reads as over. Counted, so a source can tell its sounds from later ones.
  void voices_cut() { ++cuts_; }
  std::uint64_t cuts() const { return cuts_; }
  // Lets go of the clips whose voices have ended by the output's clock (the world calls it every frame),
  // so a clip nothing else holds - a song of a screen that was left - is freed.
  void release_ended();
  // Plays whose clip is held because a voice may still read it.
  std::size_t held_clips() const { return held_.size(); }

  void set_recording(bool on) { recording_ = on; }
  const std::vector<SoundEvent>& events() const { return events_; }
  void clear_events() { events_.clear(); }
  void record(SoundEvent event) {
    if (recording_) {
      events_.push_back(std::move(event));
    }
  }

 private:
  class MixerOutput;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioOutput> mixer_output_;
  AudioOutput* output_ = nullptr;
  std::uint32_t next_source_id_ = 0;
  std::uint64_t cuts_ = 0;
  float input_volume_ = 1.0F;
  // A played clip is kept alive until the audio clock passes its end (counted from the later of the clock
  // at the request and its scheduled start) plus a margin: the audio thread may read it until then. A stop
  // of its source brings that forward to the stop plus the margin (the voice fades out within it).
  struct Held {
    ClipRef clip;
    std::uint32_t source = 0;
    std::uint64_t until = 0;
  };
  std::vector<Held> held_;
  bool recording_ = false;
  std::vector<SoundEvent> events_;
};

}  // namespace host
