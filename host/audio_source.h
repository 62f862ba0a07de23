#pragma once

#include <cstdint>

#include "host/audio_clip.h"
#include "host/component.h"

namespace host {

// A sound emitter on an object: a preset clip, one-shots that overlap, stop, is-playing.
class AudioSource : public Behaviour<AudioSource> {
 public:
  ClipRef clip;  // the preset sound
  float volume = 1.0F;

  AudioSource() = default;
  // A clone is a new emitter: it shares the settings, not the voices.
  AudioSource(const AudioSource& other) : Behaviour(other), clip(other.clip), volume(other.volume) {}
  AudioSource& operator=(const AudioSource&) = delete;

  // Plays the preset from its start, restarting it if it still sounds; one-shots go on.
  void play();
  // Plays a clip once, overlapping whatever this source already plays.
  void play_one_shot(const ClipRef& one_shot, float volume_scale = 1.0F);
  // The same, with the clip's first sample at the audio clock `clock` (a past clock: at once), so that
  // notes scheduled ahead keep their spacing to the sample whatever the frame timing.
  void play_one_shot_at(const ClipRef& one_shot, std::uint64_t clock, float volume_scale = 1.0F);
  // Stops everything this source plays, one-shots included.
  void stop();
  // True from the moment a clip is started until its last sample has been heard.
  bool is_playing() const;

 protected:
  void on_remove() override;

 private:
  std::uint32_t id();
  void report_drop(const AudioClip& dropped);
  std::uint32_t id_ = 0;  // 0: not yet registered with the audio system
  std::uint64_t preset_until_ = 0;
  std::uint64_t one_shots_until_ = 0;
  std::uint64_t cuts_ = 0;  // the audio system's cuts when this source last played: older sounds were cut
  void forget_cut_sounds();
};

}  // namespace host
