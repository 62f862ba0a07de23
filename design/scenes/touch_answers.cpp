/*
 * Short visual effects run from elapsed-time counters, and a finger count drives the held mark. A
 * press resets a counter, and each frame's update advances it by the world's delta time and
 * redraws from it, so a repeated nudge or ripple restarts instead of stacking. The held mark has
 * no clock and depends on presses and releases arriving in pairs.
 */
#include "design/scenes/touch_answers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/audio_source.h"
#include "host/ui.h"
#include "host/world.h"

namespace design {

void LockedNudge::nudge() {
  left_ = kSeconds;
  if (auto* source = object().get<host::AudioSource>(); source != nullptr && sound) {
    source->play_one_shot(sound, kVolume);
  }
}

void LockedNudge::update() {
  if (left_ <= 0) {
    return;
  }
  // Clamping to zero makes the last frame compute done = 1, where the fade factor is 0, so the
  // button comes to rest unrotated.
  left_ = std::max(0.0, left_ - world().delta_time());
  const double done = 1.0 - left_ / kSeconds;
  // A swing that dies away: 2.5 periods, fading to rest.
  const double angle = kDegrees * std::sin(done * 5.0 * std::numbers::pi) * (1.0 - done);
  object().set_local_rotation(host::Quat::axis_angle({0, 0, 1}, static_cast<float>(angle)));
}

void PadFlash::start() {
  light.set_active(false);
  ripple.set_active(false);
}

void PadFlash::Hit() {
  since_hit_ = 0;
  if (since_rise_ >= kRiseGap - 1e-6) {
    since_rise_ = 0;
    ++rises_;
  }
  show();
}

void PadFlash::update() {
  const double dt = world().delta_time();
  since_rise_ += dt;
  since_hit_ += dt;
  show();
}

void PadFlash::show() {
  // The light: full at its rise, then fading; it lasts no longer than the gap between two rises.
  if (light) {
    const bool lit = since_rise_ < kLight;
    light.set_active(lit);
    if (lit) {
      if (auto* image = light.get<host::Image>()) {
        image->color.a = light_peak * static_cast<float>(1.0 - since_rise_ / kLight);
      }
    }
  }
  if (ripple) {
    const bool spreading = since_hit_ < kRipple;
    ripple.set_active(spreading);
    if (spreading) {
      const auto t = static_cast<float>(since_hit_ / kRipple);
      const float s = 1.0F + kRippleGrowth * ripple_scale * t;
      ripple.set_local_scale({s, s, 1});
      if (auto* image = ripple.get<host::Image>()) {
        image->color.a = 1.0F - t;
      }
    }
  }
}

void KeyHeldMark::Down() {
  ++fingers_;
  mark.set_active(true);
}

void KeyHeldMark::Up() {
  // Without the clamp a stray release would leave -1, and the next press and release would end
  // there too, with the mark still showing.
  fingers_ = std::max(0, fingers_ - 1);
  if (fingers_ == 0) {
    mark.set_active(false);
  }
}

}  // namespace design
