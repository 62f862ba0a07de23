/*
 * Watches a monkey run for stuck keys and pads, leftover objects, too many voices and bad audio
 * levels, against bounds it works out while the run goes on. after_event keeps a frame count of
 * its own and a list of recent presses, and retakes the scene's object count after a load. The
 * release and settling checks rely on that state, so they must follow after_event for the same
 * event. Sounds are matched against clip lengths noted earlier through note_clip.
 */
#include "app/runner/monkey_checks.h"

#include <cmath>

#include "host/ui.h"
#include "keyboard/key_table.h"
#include "keyboard/tune_recorder.h"
#include "lessons/lesson_maneger.h"
#include "lessons/reward_star.h"

namespace app {

namespace {

// Every picture a key shows while a finger holds it: the named pressed pictures and the lesson keys'
// "Down" pictures, by shape.
const std::set<std::string>& pressed_pictures() {
  // Built on the first call and shared from then on, since the release check looks pictures up for
  // every key.
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (int s = 0; s < kKeyShapeCount; ++s) {
      const auto shape = static_cast<KeyShape>(s);
      out.emplace(pressed_picture(shape));
      out.insert(std::string(shape_name(shape)) + "Down");
    }
    return out;
  }();
  return names;
}

// The release check looks these up by object name and skips those the current scene does not have.
constexpr const char* kPads[] = {"dromsTauch",   "dromsTauch.2", "dromsTauch.3",
                                 "dromsTauch.4", "dromsTauch.5", "dromsTauch.6",
                                 "dromsTauch.7", "dromsTauch.8", "dromsTauch.9"};

}  // namespace

MonkeyChecks::MonkeyChecks(host::HeadlessHost& host) : h_(host) {
  // The listener only raises a flag; after_event does the counting once the whole event has run.
  // It holds this object's address, so the object must not move while the host can still load
  // scenes.
  h_->add_scene_loaded([this](const host::SceneLoaded&) { scene_loaded_ = true; });
}

// Turns each logged play into the clock time by which it must have ended, then drops the times
// already past. A play at clock 48000 of a 24000-frame clip counts until 72000 plus two render
// quanta. The log is cleared so that no play is counted twice.
void MonkeyChecks::count_new_sounds() {
  const std::uint64_t now = h_->audio().clock();
  for (const host::SoundEvent& e : h_.sounds()) {
    if (e.kind != host::SoundEvent::Kind::Play) {
      continue;
    }
    const auto it = clip_frames_.find(e.clip);
    // A clip whose length was never noted counts as zero frames, leaving it just the two quanta.
    const std::size_t frames = it == clip_frames_.end() ? 0 : it->second;
    sound_ends_.insert(e.clock + frames + 2U * static_cast<std::uint64_t>(host::kRenderQuantum));
  }
  h_.clear_sounds();
  sound_ends_.erase(sound_ends_.begin(), sound_ends_.upper_bound(now));
}

std::size_t MonkeyChecks::stars_now() const {
  const auto* keeper = h_->find_component<LessonManeger>();
  if (keeper == nullptr || !keeper->Canvas) {
    return 0;
  }
  std::size_t stars = 0;
  // Looks at the direct children of Canvas only, and counts a child once whichever star components
  // it has.
  for (const host::Object& o : keeper->Canvas.children()) {
    const bool star = o.get<StarA>() != nullptr || o.get<StarB>() != nullptr || o.get<StarC>() != nullptr ||
                      o.get<HpbA>() != nullptr;
    stars += star ? 1 : 0;
  }
  return stars;
}

std::size_t MonkeyChecks::new_playback_presses() {
  if (!recorder_) {
    return 0;
  }
  const std::size_t played = recorder_->presses_played();
  // The recorder's total only tells how many presses there were so far, so the difference from the
  // last look gives the new ones.
  const std::size_t fresh = played - presses_played_seen_;
  presses_played_seen_ = played;
  return fresh;
}

std::size_t MonkeyChecks::object_bound() const {
  return scene_objects_ + stars_now() + spawning_frames_.size();
}

std::string MonkeyChecks::after_event(const MonkeyEvent& event) {
  using Kind = MonkeyEvent::Kind;
  if (event.kind == Kind::Frames) {
    frame_ += event.count;
  } else if (event.kind == Kind::Settle) {
    frame_ += kEffectFrames + 1;
  } else if (event.kind == Kind::Navigate) {
    frame_ += 1;
  } else if (event.kind == Kind::Press || event.kind == Kind::Space) {
    // A press takes no frame, so it is dated with the current count.
    spawning_frames_.push_back(frame_);
  }
  // Presses a take made during these frames are all dated at their end, since their exact frames
  // are not known; this can only keep them in the bound longer.
  spawning_frames_.insert(spawning_frames_.end(), new_playback_presses(), frame_);
  // A press at frame 40 still counts at frame 140 and drops out at 141. The dates never decrease,
  // so checking the front is enough.
  while (!spawning_frames_.empty() && spawning_frames_.front() < frame_ - kEffectFrames) {
    spawning_frames_.pop_front();
  }
  // A load sets a new baseline: what is alive now belongs to the scene, so earlier presses no
  // longer add to the bound. The new recorder's total is taken as already seen, or its old presses
  // would count as fresh.
  if (scene_loaded_) {
    scene_loaded_ = false;
    scene_objects_ = h_->live_object_count();
    spawning_frames_.clear();
    recorder_ = h_->find_component<TuneRecorder>();
    presses_played_seen_ = recorder_ ? recorder_->presses_played() : 0;
  }
  const std::size_t live = h_->live_object_count();
  // Both maxima are updated before the check, so the report includes the values that failed.
  most_live_objects_ = std::max(most_live_objects_, live);
  const std::size_t bound = object_bound();
  object_bound_at_most_ = std::max(object_bound_at_most_, bound);
  if (live > bound) {
    return std::to_string(live) + " live objects in " + h_->scene_name() + ", above the bound " +
           std::to_string(bound);
  }

  const host::Mixer::LimiterPeaks& peaks = h_->audio().mixer().limiter_peaks();
  most_limiter_input_ = std::max(most_limiter_input_, peaks.input);
  // Tested before the levels because comparisons with NaN are false, and the tests below would let
  // one through.
  if (peaks.non_finite || h_.output_had_non_finite()) {
    return "the mixer met a sample that is not a finite number in " + h_->scene_name();
  }
  if (peaks.output > 1.0F) {
    return "the limiter's output reached " + std::to_string(peaks.output) + " before its clamp in " +
           h_->scene_name();
  }
  if (peaks.input > static_cast<float>(host::Mixer::kMaxVoices)) {
    return "the limiter's input reached " + std::to_string(peaks.input) + " in " + h_->scene_name();
  }
  return {};
}

std::string MonkeyChecks::after_release_all() {
  for (const KeyInfo& k : all_keys()) {
    if (recorder_ && recorder_->holds(k.tag)) {
      continue;  // a playing take holds it, as a finger would
    }
    for (const host::Object& key : h_->find_all_by_tag(k.tag)) {
      const auto* image = key.get<host::Image>();
      // Objects that share the tag but have no image, or no picture set, are passed over.
      if (image != nullptr && image->picture && pressed_pictures().count(image->picture->name) > 0) {
        return "key " + std::string(k.tag) + " shows " + image->picture->name + " with no finger on it in " +
               h_->scene_name();
      }
    }
  }
  for (const char* name : kPads) {
    if (const host::Object pad = h_->find_by_name(name)) {
      const host::Vec3 s = pad.local_scale();
      // Allows for rounding in the scale: 1.00005 passes and 1.001 fails.
      if (std::fabs(s.x - 1) > 1e-4F || std::fabs(s.y - 1) > 1e-4F || std::fabs(s.z - 1) > 1e-4F) {
        return std::string("pad ") + name + " left at scale " + std::to_string(s.x) + " with no finger on it";
      }
    }
  }
  // Must come before the voices are compared, so that the latest plays are in the bound.
  count_new_sounds();
  const int voices = h_->audio().mixer().active_voices();
  most_voices_ = std::max(most_voices_, voices);
  // With five plays that may still sound the bound is five; with more plays than the mixer has
  // voices, it is the mixer's cap.
  const auto bound = std::min<std::size_t>(host::Mixer::kMaxVoices, sound_ends_.size());
  if (static_cast<std::size_t>(voices) > bound) {
    return std::to_string(voices) + " voices sounding in " + h_->scene_name() + ", above the bound " +
           std::to_string(bound);
  }
  return {};
}

std::string MonkeyChecks::after_settling() {
  const std::size_t live = h_->live_object_count();
  const std::size_t stars = stars_now();
  // A take that plays on through the settling presses keys, and throws effects, as a finger would.
  const std::size_t playback = spawning_frames_.size();
  if (live > scene_objects_ + stars + playback) {
    return std::to_string(live) + " live objects in " + h_->scene_name() +
           " once every effect should be gone: " + std::to_string(scene_objects_) + " the scene's own and " +
           std::to_string(stars) + " stars";
  }
  return {};
}

}  // namespace app
