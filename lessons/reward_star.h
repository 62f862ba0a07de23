// The reward stars of the star lesson: hit one with a key's effect and it spins away.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/math.h"
#include "host/ui.h"
#include "lessons/lesson_maneger.h"

// What sets one kind of reward star apart: how it spins once hit and which lesson it advances.
struct StarFamily {
  host::Vec3 spin_axis;         // unit axis in the star's own space
  float degrees_per_frame = 0;  // R
  std::int32_t last_count = 0;  // L: the spin ends when hitA reaches it
  host::Vec3 drift_per_frame;   // local-position change per spin frame
  void (LessonManeger::*advance)() = nullptr;
};

// The steps shared by the reward stars. A star blinks until a key effect touches it, then turns
// yellow, spins for its family's frames, asks the progress keeper for the next star and goes.
// Any star removes itself once no star lesson runs (StaerCount 0).
template <class Self>
class RewardStar : public host::Behaviour<Self> {
 public:
  enum ObjType : std::int32_t { TEXT = 0, IMAGE = 1 };

  float speed = 1.0F;
  host::Ref<host::Text> text;
  host::Ref<host::Image> image;
  float time = 0;
  std::int32_t hitA = 0;
  std::int32_t sef = 0;
  float rotation_speed = 0;
  ObjType thisObjType = TEXT;
  host::Object refObj;

 protected:
  void start() override;
  void update() override;
  void on_trigger_enter(host::Object other) override;

 private:
  host::Color GetAlphaColor(host::Color color);
  bool toriaezu();
};

class StarA : public RewardStar<StarA> {
 public:
  static constexpr StarFamily kFamily{{0, 0, 1}, 10.0F, 20, {0, 0, 0}, &LessonManeger::lsnote};
};

class StarB : public RewardStar<StarB> {
 public:
  static constexpr StarFamily kFamily{{0, 1, 0}, 10.0F, 20, {0, 0, 0}, &LessonManeger::lsnote};
};

class StarC : public RewardStar<StarC> {
 public:
  static constexpr StarFamily kFamily{{0, 0, 1}, 10.0F, 40, {-1.0F, -0.7F, 0}, &LessonManeger::lsnote};
};

class HpbA : public RewardStar<HpbA> {
 public:
  static constexpr StarFamily kFamily{{0, 0, 1}, 9.0F, 40, {0, 0, 0}, &LessonManeger::lsnote1};
};

extern template class RewardStar<StarA>;
extern template class RewardStar<StarB>;
extern template class RewardStar<StarC>;
extern template class RewardStar<HpbA>;
