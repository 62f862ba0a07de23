#include "design/scenes/congratulation_motion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "design/scenes/motion_preference.h"
#include "host/camera.h"
#include "host/ui.h"
#include "host/world.h"
#include "lessons/omede_p.h"

namespace design {

namespace {

// Frame times add up in steps of a thirtieth; a phase that ends "at" 0.5 s must end on that frame.
constexpr double kTimeSlack = 1e-6;

constexpr float kCanvasPerUnit = 100;  // canvas units per world unit

constexpr float kStartScale = 0.1F;  // a speck, not zero: a zero scale has no inverse for hit tests
constexpr float kPeakScale = 1.15F;
constexpr float kDipScale = 0.95F;
constexpr double kPeakAt = 0.3;
constexpr double kDipAt = 0.4;

// The burst, in canvas units and seconds.
constexpr float kReach = 430;       // how far the far pieces fly
constexpr float kNearReach = 0.7F;  // the other half, a ring inside the first
constexpr double kFlySeconds = 0.8;
constexpr float kFall = 180;  // units per second squared: confetti drifts down as it slows
constexpr double kFadeFrom = 0.75;
constexpr float kSpinDegrees = 300;  // per second

float ease_out_cubic(float u) { return 1.0F - (1.0F - u) * (1.0F - u) * (1.0F - u); }
float smooth(float u) { return u * u * (3.0F - 2.0F * u); }
float lerp(float a, float b, float u) { return a + (b - a) * u; }

}  // namespace

float CongratulationMotion::panel_scale(double seconds) {
  if (seconds <= 0) {
    return kStartScale;
  }
  if (seconds >= kGrowSeconds - kTimeSlack) {
    return 1.0F;
  }
  if (seconds < kPeakAt) {
    return lerp(kStartScale, kPeakScale, ease_out_cubic(static_cast<float>(seconds / kPeakAt)));
  }
  if (seconds < kDipAt) {
    return lerp(kPeakScale, kDipScale, smooth(static_cast<float>((seconds - kPeakAt) / (kDipAt - kPeakAt))));
  }
  return lerp(kDipScale, 1.0F, smooth(static_cast<float>((seconds - kDipAt) / (kGrowSeconds - kDipAt))));
}

void CongratulationMotion::start() {
  // A routine, not update(): routines run after every component's update of the frame.
  start_routine([this]() -> std::optional<double> {
    watch();
    return 0.0;
  });
}

void CongratulationMotion::watch() {
  const bool shown = panel.active_in_hierarchy();
  const OmedeP* omede = panel.get<OmedeP>();
  const std::uint32_t showings = omede != nullptr ? omede->showings() : 0;
  const bool shown_again = showings != showings_;
  showings_ = showings;
  if (!observed_) {
    observed_ = true;
    shown_ = shown;
    return;
  }
  if (shown && (!shown_ || shown_again)) {
    begin();
  } else if (!shown && shown_ && (moving_ || glowing_)) {
    // Hidden mid-motion (the lesson menu opened): the confetti and the glow go with it, the panel is left
    // at rest.
    moving_ = false;
    glowing_ = false;
    hide_pieces();
    glow.set_active(false);
    panel.set_local_scale({1, 1, panel.local_scale().z});
  } else if (shown && (moving_ || glowing_)) {
    elapsed_ += world().delta_time();
    if (moving_) {
      place(elapsed_);
    }
    place_glow(elapsed_);
  }
  shown_ = shown;
}

void CongratulationMotion::begin() {
  moving_ = true;
  glowing_ = static_cast<bool>(glow);
  calm_ = calm_motion(world());
  elapsed_ = 0;
  for (host::Object piece : pieces) {
    piece.set_active(true);
  }
  glow.set_active(glowing_);
  place(0);
  place_glow(0);
}

void CongratulationMotion::place_glow(double seconds) {
  if (!glowing_) {
    return;
  }
  if (seconds >= kGlowSeconds + kGlowFadeSeconds - kTimeSlack) {
    glowing_ = false;
    glow.set_active(false);
    return;
  }
  // Over the whole screen, whatever its shape (the Canvas lies at the origin, kCanvasPerUnit a unit).
  if (auto* rect = glow.get<host::LayoutRect>()) {
    const host::Vec2 half = world().camera().visible_half_extent();
    rect->size = {2 * half.x * kCanvasPerUnit, 2 * half.y * kCanvasPerUnit};
    rect->set_anchored_position({});
  }
  // It opens quickly to full size (calm: fades in at full size), holds, then fades; it never blinks.
  const float open = std::min(1.0F, static_cast<float>(seconds / kGlowOpenSeconds));
  const float s = calm_ ? 1.0F : lerp(0.6F, 1.0F, ease_out_cubic(open));
  glow.set_local_scale({s, s, 1});
  const float strength = seconds <= kGlowSeconds
                             ? (calm_ ? smooth(open) : 1.0F)
                             : 1.0F - static_cast<float>((seconds - kGlowSeconds) / kGlowFadeSeconds);
  if (auto* image = glow.get<host::Image>()) {
    image->color.a = std::max(0.0F, strength);
  }
}

void CongratulationMotion::place(double seconds) {
  const float s = panel_scale(seconds);
  panel.set_local_scale({s, s, panel.local_scale().z});
  if (seconds >= kBurstSeconds - kTimeSlack) {
    moving_ = false;
    hide_pieces();
    return;
  }
  const auto* panel_rect = panel.get<host::LayoutRect>();
  const host::Vec2 centre = panel_rect != nullptr ? panel_rect->anchored_position() : host::Vec2{};
  const auto t = static_cast<float>(seconds);
  const float travel = ease_out_cubic(std::min(1.0F, static_cast<float>(seconds / kFlySeconds)));
  const float fade =
      seconds <= kFadeFrom
          ? 1.0F
          : std::max(0.0F, static_cast<float>(1.0 - (seconds - kFadeFrom) / (kBurstSeconds - kFadeFrom)));
  const std::size_t count = pieces.size();
  for (std::size_t i = 0; i < count; ++i) {
    host::Object piece = pieces[i];
    // Evenly round the panel from straight up; every other piece on the inner ring, half a step on.
    const bool outer = i % 2 == 0;
    const float angle = (90.0F + 360.0F * static_cast<float>(i) / static_cast<float>(count)) *
                        std::numbers::pi_v<float> / 180.0F;
    const float calm = calm_ ? kCalmReach : 1.0F;
    const float reach = kReach * calm * (outer ? 1.0F : kNearReach) * travel;
    const host::Vec2 at{centre.x + std::cos(angle) * reach,
                        centre.y + std::sin(angle) * reach - calm * kFall * t * t};
    if (auto* rect = piece.get<host::LayoutRect>()) {
      rect->set_anchored_position(at);
    }
    const float spin = calm_ ? 0.0F : kSpinDegrees * t;
    piece.set_local_rotation(host::Quat::euler({0, 0, (outer ? 1.0F : -1.0F) * spin}));
    if (auto* image = piece.get<host::Image>()) {
      image->color.a = fade;
    }
  }
}

void CongratulationMotion::hide_pieces() {
  for (host::Object piece : pieces) {
    piece.set_active(false);
  }
}

}  // namespace design
