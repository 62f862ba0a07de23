/*
 * Turns play and stop requests from an object into commands for the world's audio system, and
 * keeps its own estimate of when the sounds end. No voice reports back: each accepted play stores
 * an end time on the audio clock, which is_playing compares with the current clock. Each play
 * first drops end times left from before the last cut of all voices.
 */
#include "host/audio_source.h"

#include <algorithm>

#include "host/world.h"

namespace host {

// Each source owns two mixer ids: even for one-shots, odd for the preset, so that replaying the
// preset restarts it without cutting the one-shots.
std::uint32_t AudioSource::id() {
  // Ids are handed out from 2 in steps of 2, so 0 can mean none yet and id + 1 is free for the
  // preset.
  if (id_ == 0 && attached()) {
    id_ = world().audio().new_source_id();
  }
  return id_;
}

void AudioSource::forget_cut_sounds() {
  if (cuts_ != world().audio().cuts()) {
    cuts_ = world().audio().cuts();
    preset_until_ = 0;
    one_shots_until_ = 0;
  }
}

void AudioSource::play() {
  if (!attached()) {
    return;
  }
  forget_cut_sounds();
  AudioSystem& audio = world().audio();
  const std::uint32_t base = id();
  // Comes before the clip check, so playing with no clip or an empty one still silences the old
  // preset.
  audio.stop(base + 1);
  preset_until_ = 0;
  SoundEvent e{SoundEvent::Kind::Play, world().frame(), world().time(),
               audio.clock(),          object().name(), clip ? clip->name : std::string{}};
  if (!clip || clip->frames() == 0) {
    return;
  }
  if (!audio.play(base + 1, clip, volume)) {
    report_drop(*clip);
    return;
  }
  preset_until_ = audio.clock() + clip->frames();
  // The audio system applies the input volume itself, so play gets the plain volume and only the
  // event multiplies it in.
  e.volume = volume * audio.input_volume();
  audio.record(std::move(e));
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
  play_one_shot_at(one_shot, 0, volume_scale);
}

void AudioSource::play_one_shot_at(const ClipRef& one_shot, std::uint64_t clock, float volume_scale) {
  if (!attached() || !one_shot || one_shot->frames() == 0) {
    return;
  }
  forget_cut_sounds();
  AudioSystem& audio = world().audio();
  const bool later = clock > audio.clock();
  const std::uint64_t start = later ? clock : audio.clock();
  if (!audio.play(id(), one_shot, volume * volume_scale, later ? start : 0)) {
    report_drop(*one_shot);
    return;
  }
  // One-shots share one end time, the latest. At clock 48000, 24000 frames scheduled for 96000
  // give 120000; an earlier end of 150000 would stay.
  one_shots_until_ = std::max(one_shots_until_, start + one_shot->frames());
  audio.record({SoundEvent::Kind::Play, world().frame(), world().time(), start, object().name(),
                one_shot->name, volume * volume_scale * audio.input_volume()});
}

void AudioSource::stop() {
  if (!attached()) {
    return;
  }
  AudioSystem& audio = world().audio();
  const std::uint32_t base = id();
  audio.stop(base);
  audio.stop(base + 1);
  preset_until_ = 0;
  one_shots_until_ = 0;
  audio.record({SoundEvent::Kind::Stop, world().frame(), world().time(), audio.clock(), object().name(), {}});
}

void AudioSource::report_drop(const AudioClip& dropped) {
  AudioSystem& audio = world().audio();
  // Stamped with the current clock, even if the refused one-shot was scheduled for later.
  audio.record({SoundEvent::Kind::Dropped, world().frame(), world().time(), audio.clock(), object().name(),
                dropped.name});
  world().log("audio: " + object().name() + " could not start " + dropped.name +
              " (the output refused it: its command ring is full or it does not have the clip)");
}

bool AudioSource::is_playing() const {
  if (!attached()) {
    return false;
  }
  // Being const, this can't reset the stale end times, so it disregards them.
  if (cuts_ != world().audio().cuts()) {
    return false;
  }
  const std::uint64_t now = world().audio().clock();
  // Also true while a scheduled one-shot is still waiting to start.
  return now < preset_until_ || now < one_shots_until_;
}

void AudioSource::on_remove() {
  // A source that goes takes its sounds with it.
  if (id_ != 0 && (preset_until_ != 0 || one_shots_until_ != 0)) {
    AudioSystem& audio = world().audio();
    audio.stop(id_);
    audio.stop(id_ + 1);
  }
}

}  // namespace host
