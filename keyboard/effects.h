// The picture effects a key press throws: shots, bubbles, beams and spinning lights.
#pragma once

#include <cstdint>

#include "host/component.h"

// The effect components carried by the spawner's templates. Each clone moves or grows every frame
// and removes itself.

// A shot: 0.2 world units up its own axis per frame, gone above world y 6.
class BulletController : public host::Behaviour<BulletController> {
 protected:
  void update() override;
};

// A bubble: moves like a shot and bursts at its first trigger contact.
class SbA : public host::Behaviour<SbA> {
 protected:
  void update() override;
  void on_trigger_enter(host::Object other) override;
};

// A beam: its rectangle grows 15 units a frame for 27 frames, then slides up 15 units a frame
// until it is above world y 6.
class LarserA : public host::Behaviour<LarserA> {
 protected:
  void update() override;

 private:
  std::int32_t hp = 0;
};

// A spinning light: stretched by 400 units in its first frame, spins for 79 frames and is gone in
// its 80th.
class LightOrenge : public host::Behaviour<LightOrenge> {
 protected:
  void update() override;

 private:
  std::int32_t hp = 0;
};

// The same light for the black keys.
class LightPink : public host::Behaviour<LightPink> {
 protected:
  void update() override;

 private:
  std::int32_t hp = 0;
};
