/*
 * Drives a star from blinking to its own removal, with hitA as the state: 0 blinks, 1 has just
 * been touched, and from 2 on it counts spin frames. update() moves it along, and at the family's
 * last count toriaezu() raises the lesson counter and has LessonManeger show what comes next. The
 * star kinds share this code and differ through Self::kFamily.
 */
#include "lessons/reward_star.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/world.h"

template <class Self>
void RewardStar<Self>::start() {
  hitA = 0;
  sef = 0;
  const host::Object self = this->object();
  if (auto* img = self.template get<host::Image>()) {
    thisObjType = IMAGE;
    image = img;
  } else if (auto* txt = self.template get<host::Text>()) {
    thisObjType = TEXT;
    text = txt;
  }
  refObj = this->world().find_by_name("LessonA");
}

template <class Self>
void RewardStar<Self>::on_trigger_enter(host::Object /*other*/) {
  // Only an untouched star reacts, so a second effect cannot restart the spin.
  if (hitA <= 0) {
    hitA = 1;
  }
}

template <class Self>
host::Color RewardStar<Self>::GetAlphaColor(host::Color color) {
  time += static_cast<float>(this->world().delta_time()) * 5.0F * speed;
  // Halving the sine and adding 0.5 maps its range of -1..1 onto an alpha of 0..1.
  color.a = 0.5F * std::sin(time) + 0.5F;
  return color;
}

template <class Self>
void RewardStar<Self>::update() {
  const StarFamily& family = Self::kFamily;
  host::World& w = this->world();
  host::Object self = this->object();
  if (hitA == 0) {
    if (thisObjType == IMAGE && image) {
      image->color = GetAlphaColor(image->color);
    } else if (thisObjType == TEXT && text) {
      text->color = GetAlphaColor(text->color);
    }
  }
  if (hitA == 1) {
    hitA = 2;
    if (auto* img = self.template get<host::Image>()) {
      img->color = host::Color{1, 1, 0, 1};
    }
  }
  // The frame that handles the touch already spins. With last_count 20, hitA goes from 2 to 20 in
  // 18 frames of 10 degrees, a half turn. If the lesson cannot advance then, one more frame takes
  // it to 21 and the spin stops.
  if (hitA >= 2 && hitA <= family.last_count) {
    ++hitA;
    rotation_speed = family.degrees_per_frame;
    const host::Vec3 axis = family.spin_axis;
    self.rotate(axis * rotation_speed);
    const host::Vec3 drift = family.drift_per_frame;
    if (drift.x != 0 || drift.y != 0 || drift.z != 0) {
      self.set_local_position(self.local_position() + drift);
    }
  }
  // A star that cannot advance (no progress keeper to reach) stays where it is, but still goes below
  // when the lesson is cancelled.
  if (hitA >= family.last_count && toriaezu()) {
    w.destroy(self);
  }
  auto* keeper = w.find_component<LessonManeger>();
  if (keeper != nullptr && keeper->StaerCount == 0) {
    w.destroy(self);
  }
}

template <class Self>
bool RewardStar<Self>::toriaezu() {
  host::World& w = this->world();
  auto* keeper = w.find_component<LessonManeger>();
  auto* named = refObj.template get<LessonManeger>();
  // Both are needed; with either missing the lesson is left exactly as it was.
  if (keeper == nullptr || named == nullptr ||
      keeper->StaerCount == std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  // The counter goes up first because the advance method reads it to pick the star: after star 1
  // it is 2, and the second star is placed.
  ++keeper->StaerCount;
  (named->*Self::kFamily.advance)();
  return true;
}

// The member bodies live here and the header declares these instantiations extern, so a new star
// kind needs its own line here to link.
template class RewardStar<StarA>;
template class RewardStar<StarB>;
template class RewardStar<StarC>;
template class RewardStar<HpbA>;
