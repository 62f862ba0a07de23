#include "keyboard/tune_recorder.h"

#include <algorithm>

#include "host/audio_clip.h"
#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_down.h"
#include "shell/kept_data.h"
#include "shell/scene_move.h"

namespace {

// The run's kept data, or null for a scene started without an app state.
KeptData* kept_data(const host::World& world) {
  return SceneMove::live(world) != nullptr ? &KeptData::of(world) : nullptr;
}

void show(const host::Object& button, const host::PictureRef& picture) {
  if (auto* image = button.get<host::Image>()) {
    image->picture = picture;
  }
}

// The key's own release step: its released picture.
void release(const host::Object& key) {
  if (auto* k = key.get<KeyDown>()) {
    k->KeyUp();
  } else if (auto* k2 = key.get<KeyDown2>()) {
    k2->KeyUp();
  }
}

// Presses of `key` in the take that no release has answered yet.
int open_presses(const Take& take, const std::string& key) {
  int open = 0;
  for (const TakeEvent& e : take.events) {
    if (e.key == key) {
      open += e.press ? 1 : -1;
    }
  }
  return open;
}

}  // namespace

void TuneRecorder::toggle_recording() {
  if (kept_data(world()) == nullptr) {
    return;
  }
  const Mode was = mode_;
  stop();
  if (was != Mode::Recording) {
    start_recording();
  }
  show_buttons();
}

void TuneRecorder::toggle_playback() {
  KeptData* kept = kept_data(world());
  if (kept == nullptr) {
    return;
  }
  const Mode was = mode_;
  stop();
  if (was != Mode::Playing && !kept->shelf().takes().empty()) {
    start_playback(kept->shelf().takes().front().id);
  }
  show_buttons();
}

void TuneRecorder::play(std::uint64_t id) {
  if (kept_data(world()) == nullptr) {
    return;
  }
  stop();
  start_playback(id);
  show_buttons();
}

// The take itself waits for the first note, so a tap on record alone keeps every take there is.
void TuneRecorder::start_recording() {
  mode_ = Mode::Recording;
  take_id_ = 0;
  start_clock_ = world().audio().clock();
  start_frame_ = world().frame();
  start_time_ = world().time();
}

void TuneRecorder::start_playback(std::uint64_t id) {
  const KeptTake* take = kept_data(world())->find_take(id);
  if (take == nullptr || take->take.presses() == 0) {
    return;
  }
  mode_ = Mode::Playing;
  take_id_ = id;
  start_clock_ = world().audio().clock() + kStartDelay;
  next_ = 0;
  held_.clear();
  play_due(take->take);
}

void TuneRecorder::stop() {
  if (mode_ == Mode::Playing) {
    release_held();
  }
  if (mode_ == Mode::Recording && take_id_ != 0) {
    kept_data(world())->take_changed(take_id_);
  }
  mode_ = Mode::Idle;
  take_id_ = 0;
}

void TuneRecorder::key_event(const host::Object& key, std::int32_t note, bool press) {
  if (mode_ != Mode::Recording) {
    return;
  }
  KeptData* kept = kept_data(world());
  if (kept == nullptr) {
    return;
  }
  KeptTake* take = take_id_ != 0 ? kept->find_take(take_id_) : nullptr;
  const std::string tag = key.tag();
  if (world().time() - start_time_ >= kMaxSeconds ||
      (press && take != nullptr && take->take.presses() >= kMaxPresses)) {
    stop();
    show_buttons();
    return;
  }
  // A key held down since before the take began lets go outside the tune.
  if (!press && (take == nullptr || open_presses(take->take, tag) <= 0)) {
    return;
  }
  if (take == nullptr) {
    take = &kept->make_take(voice, 0);
    take_id_ = take->id;
  }
  const std::uint64_t frame = world().frame();
  const std::uint64_t clock = world().audio().clock();
  take->take.events.push_back({.press = press,
                               .key = tag,
                               .note = note,
                               .frame = frame > start_frame_ ? frame - start_frame_ : 0,
                               .clock = clock > start_clock_ ? clock - start_clock_ : 0});
  // Written out as it grows (a front end writes at most once a frame), so a tab closed mid-tune keeps it.
  kept->take_changed(take_id_);
}

void TuneRecorder::update() {
  if (mode_ == Mode::Recording) {
    if (world().time() - start_time_ >= kMaxSeconds) {
      stop();
      show_buttons();
    }
    return;
  }
  if (mode_ != Mode::Playing) {
    return;
  }
  const KeptTake* kept = kept_data(world()) != nullptr ? kept_data(world())->find_take(take_id_) : nullptr;
  if (kept == nullptr || kept->take.events.empty()) {  // a parent deleted it meanwhile
    stop();
    show_buttons();
    return;
  }
  const Take& take = kept->take;
  play_due(take);
  if (next_ >= take.events.size() && world().audio().clock() >= due(take, take.events.size() - 1)) {
    stop();
    show_buttons();
  }
}

// Counting from the first event cuts the silence before it: with start_clock_ 20000 and recorded
// clocks 5000 and 9000, the events fall at 20000 and 24000. The take must not be empty.
std::uint64_t TuneRecorder::due(const Take& take, std::size_t i) const {
  return start_clock_ + (take.events[i].clock - take.events.front().clock);
}

// Hands on every event due before the end of the coming frame (and a margin): its note is scheduled at
// its own clock, its picture and effect show now.
void TuneRecorder::play_due(const Take& take) {
  // The frame length is never taken below 1/30 second, so after a 0.01 second frame the window
  // still covers about 0.033 seconds plus the margin.
  const double frame_seconds = std::max(world().delta_time(), 1.0 / 30.0);
  const std::uint64_t horizon =
      world().audio().clock() + static_cast<std::uint64_t>(frame_seconds * host::kMixRate) + kScheduleAhead;
  while (mode_ == Mode::Playing && next_ < take.events.size() && due(take, next_) < horizon) {
    const std::size_t i = next_++;
    play_event(take.events[i], due(take, i));
  }
}

void TuneRecorder::play_event(const TakeEvent& event, std::uint64_t clock) {
  const host::Object key = world().find_by_tag(event.key);
  if (event.press) {
    held_.push_back(event.key);
    ++presses_played_;
    if (auto* k = key.get<KeyDown>()) {
      k->play_back_press(clock);
    } else if (auto* k2 = key.get<KeyDown2>()) {
      k2->play_back_press(clock);
    }
    return;
  }
  // One entry is removed per release, so a key pressed twice stays in held_ until its second
  // release. A release without an entry is skipped.
  const auto it = std::find(held_.begin(), held_.end(), event.key);
  if (it != held_.end()) {
    held_.erase(it);
    release(key);
  }
}

bool TuneRecorder::holds(std::string_view key_tag) const {
  return std::find(held_.begin(), held_.end(), key_tag) != held_.end();
}

void TuneRecorder::release_held() {
  // The list is emptied before any key is released, so holds already answers false while KeyUp
  // runs.
  const std::vector<std::string> held = std::move(held_);
  held_.clear();
  for (const std::string& tag : held) {
    release(world().find_by_tag(tag));
  }
}

void TuneRecorder::show_buttons() {
  show(record_button, mode_ == Mode::Recording ? record_on : record_idle);
  show(play_button, mode_ == Mode::Playing ? play_on : play_idle);
}
