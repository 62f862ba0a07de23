#include "shell/scene_move.h"

#include "host/world.h"

void SceneMove::awake() {
  host::Ref<SceneMove>& live = instance.in(world());
  if (!live) {
    live = host::Ref<SceneMove>(this);
    world().keep_across_loads(object());
    return;
  }
  // A twin from a later scene: the live state and its values stay untouched.
  world().destroy(object());
}

void SceneMove::start() {
  world().set_target_frame_rate(30);
  Lang = 1;
  Panel_On = 1;
  Lmode = 1;
  L_no = 1;
  EL_count = 1;
}
