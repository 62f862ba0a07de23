#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/world.h"

namespace host {

// The host without a screen or a sound card, for tests and tools: frames are stepped by hand,
// audio is rendered as the frames advance, input is injected, and what sounded can be read back.
class HeadlessHost {
 public:
  static constexpr double kFrame = 1.0 / 30.0;

  HeadlessHost();

  World& world() { return world_; }
  World* operator->() { return &world_; }

  void set_language(SystemLanguage language) { world_.device().system_language = language; }
  void set_seed(std::uint64_t seed) { world_.device().random.reseed(seed); }

  // Steps frames of kFrame (or dt) seconds; the mixer renders the same span of audio.
  void step(int frames = 1, double dt = kFrame);
  void step_seconds(double seconds);

  // Presses at the centre of an object's rectangle, routed by the normal hit-test.
  Object press(Object object, int pointer = 0);
  Object press_at(Vec2 world_point, int pointer = 0) { return world_.press_world(world_point, pointer); }
  void release(int pointer = 0) { world_.release(pointer); }
  // Press, one frame, release, one frame.
  void tap(Object object, int pointer = 0);
  void press_space() { world_.press_space(); }

  const std::vector<SoundEvent>& sounds() const { return world_.audio().events(); }
  // Clip names started (in order), optionally only those on one source object.
  std::vector<std::string> clips_started(std::string_view source = {}) const;
  void clear_sounds() { world_.audio().clear_events(); }
  // Keep the rendered stereo output (interleaved) for inspection.
  void capture_audio(bool on) { capture_ = on; }
  const std::vector<float>& captured_audio() const { return captured_; }
  const std::vector<std::string>& log_lines() const { return log_; }
  // Largest absolute output sample so far, and whether any sample was not a finite number.
  float output_peak() const { return output_peak_; }
  bool output_had_non_finite() const { return output_non_finite_; }

 private:
  World world_;
  double pending_frames_ = 0;
  bool capture_ = false;
  float output_peak_ = 0;
  bool output_non_finite_ = false;
  std::vector<float> captured_;
  std::vector<float> buffer_;
  std::vector<std::string> log_;
};

// The world point at the centre of an object's layout rectangle (its position when it has none).
Vec2 centre_of(Object object);

}  // namespace host
