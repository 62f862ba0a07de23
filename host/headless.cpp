/*
 * Drives the world by hand and renders its audio in step, keeping the log, the peak level and, if
 * asked, the samples. Presses go through the world's own routing, aimed at an object's centre.
 */
#include "host/headless.h"

#include <cmath>

#include "host/ui.h"

namespace host {

HeadlessHost::HeadlessHost() {
  world_.audio().set_recording(true);
  // The sink captures this, so the host must stay at its address while the world can log. Lines
  // past 100000 are dropped.
  world_.device().log_sink = [this](std::string_view line) {
    if (log_.size() < 100000) {
      log_.emplace_back(line);
    }
  };
  buffer_.resize(static_cast<std::size_t>(kRenderQuantum) * 2);
}

void HeadlessHost::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    world_.step(dt);
    pending_frames_ += dt * kMixRate;
    // Audio comes in whole blocks and the remainder carries over: with 1600 frames due and blocks
    // of 512, three are rendered and 64 frames wait.
    while (pending_frames_ >= kRenderQuantum) {
      world_.audio().mixer().render(buffer_.data(), kRenderQuantum);
      for (const float v : buffer_) {
        if (!std::isfinite(v)) {
          output_non_finite_ = true;
        } else if (std::fabs(v) > output_peak_) {
          output_peak_ = std::fabs(v);
        }
      }
      if (capture_) {
        captured_.insert(captured_.end(), buffer_.begin(), buffer_.end());
      }
      pending_frames_ -= kRenderQuantum;
    }
  }
}

void HeadlessHost::step_seconds(double seconds) {
  // Rounded to the nearest whole frame: 0.04 seconds is 1.2 frames, so one step.
  const auto frames = static_cast<int>(std::lround(seconds / kFrame));
  step(frames);
}

Vec2 centre_of(Object object) {
  const LayoutRect* rect = object.get<LayoutRect>();
  if (rect == nullptr) {
    const Vec3 p = object.position();
    return {p.x, p.y};
  }
  // Offset from pivot to centre: a 4 by 2 rectangle with its pivot at (0, 0) gives (2, 1).
  const Vec3 local{(0.5F - rect->pivot.x) * rect->size.x, (0.5F - rect->pivot.y) * rect->size.y, 0};
  const Vec3 w = object.world_transform().apply(local);
  return {w.x, w.y};
}

Object HeadlessHost::press(Object object, int pointer) {
  return world_.press_world(centre_of(object), pointer);
}

void HeadlessHost::tap(Object object, int pointer) {
  press(object, pointer);
  step();
  release(pointer);
  step();
}

std::vector<std::string> HeadlessHost::clips_started(std::string_view source) const {
  std::vector<std::string> out;
  for (const SoundEvent& e : sounds()) {
    if (e.kind == SoundEvent::Kind::Play && (source.empty() || e.source == source)) {
      out.push_back(e.clip);
    }
  }
  return out;
}

}  // namespace host
