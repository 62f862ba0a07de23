#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "app/runner/monkey_event.h"
#include "host/component.h"
#include "host/headless.h"

class TuneRecorder;

namespace app {

// What a monkey run checks, with the bounds it derives as it goes. Each check returns what went wrong,
// or an empty string.
//
// - Audio, after every event: the limiter never saw a non-finite number; its output before the final
//   clamp stayed within [-1, 1]; its input stayed within kMaxVoices (every clip lies in [-1, 1] and every
//   play asks for a volume of at most 1, so the mixed sum cannot go beyond the voice cap).
// - After every release-all: no key shows a pressed picture; every drum pad is back at scale 1.
// - Live objects: at most the scene's own objects (counted after each load), plus the lesson stars on
//   the screen (they stay until reached), plus one for each press and each Space in the last kEffectFrames
//   frames (a press or a Space spawns at most one effect clone or star, and every effect leaves within
//   kEffectFrames frames: shots and bubbles rise 0.2 units a frame over at most 6, lasers take about
//   70 frames, lights 80). After settling (kEffectFrames frames with no finger down) no press may have
//   left an object behind: the scene's own objects and the stars are all there may be.
// - Voices sounding: at most the plays whose clip could still be sounding (started within the clip's
//   length plus two render quanta), and never more than the mixer's cap.
class MonkeyChecks {
 public:
  static constexpr int kEffectFrames = 100;

  explicit MonkeyChecks(host::HeadlessHost& host);

  // Frames of every clip the scenes ask for, by clip name (fed by the clip source).
  void note_clip(const std::string& name, std::size_t frames) { clip_frames_[name] = frames; }

  std::string after_event(const MonkeyEvent& event);
  std::string after_release_all();
  std::string after_settling();

  std::size_t most_live_objects() const { return most_live_objects_; }
  std::size_t object_bound_at_most() const { return object_bound_at_most_; }
  int most_voices() const { return most_voices_; }
  float most_limiter_input() const { return most_limiter_input_; }

 private:
  void count_new_sounds();
  std::size_t object_bound() const;
  // Presses that a playing take made since the last look: they may spawn effects as a child's do.
  std::size_t new_playback_presses();
  // The lesson's reward stars on the screen: they stay until the child reaches them.
  std::size_t stars_now() const;

  host::HeadlessHost& h_;
  std::map<std::string, std::size_t> clip_frames_;
  long long frame_ = 0;
  bool scene_loaded_ = true;
  std::size_t scene_objects_ = 0;
  std::deque<long long> spawning_frames_;  // the frame of each press and Space that may spawn objects
  host::Ref<TuneRecorder> recorder_;       // the screen's recorder, whose played presses count too
  std::size_t presses_played_seen_ = 0;
  std::multiset<std::uint64_t> sound_ends_;  // audio clock by which each recent play has ended
  std::size_t most_live_objects_ = 0;
  std::size_t object_bound_at_most_ = 0;
  int most_voices_ = 0;
  float most_limiter_input_ = 0;
};

}  // namespace app
