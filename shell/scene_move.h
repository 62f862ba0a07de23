// The app state: remembers the language, the do-re-mi letters and the lesson from screen to screen.
#pragma once

#include <cstdint>

#include "host/component.h"

// The app state: the one object that outlives scene loads, holding the language, the do-re-mi
// panel switch and the lesson position for the whole run.
class SceneMove : public host::Behaviour<SceneMove> {
 public:
  // The live app state of this run; empty until the first one is created.
  static inline host::RunLocal<host::Ref<SceneMove>> instance{host::Ref<SceneMove>{}};

  std::int32_t Lang = 1;
  std::int32_t Panel_On = 1;
  std::int32_t Lmode = 1;
  std::int32_t L_no = 1;
  std::int32_t EL_count = 1;
  std::int32_t CM_count = 1;
  std::int32_t New_Lang = 0;
  std::int32_t L_flag = 0;

  // The live app state of that run, or null (a scene started without one).
  static SceneMove* live(const host::World& world) { return instance.in(world).get(); }

 protected:
  void awake() override;
  void start() override;
};
