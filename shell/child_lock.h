#pragma once

#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"

// Marks an object whose press leaves the screen or changes the language: with the child lock on, the
// press routing swallows its presses, and its padlock picture shows.
class LockGuard : public host::Behaviour<LockGuard> {
 public:
  host::Object padlock;  // shown while the lock is on

 protected:
  void start() override;
  void update() override;
};

// A button that acts only after a press held for kHoldSeconds, while a ring around it fills; letting go
// earlier cancels and empties the ring. A toddler's taps and short presses do nothing.
class HoldButton : public host::Behaviour<HoldButton> {
 public:
  static constexpr double kHoldSeconds = 3.0;
  enum class Action { ToggleLock, TogglePanel };

  Action action = Action::ToggleLock;
  host::Ref<host::Image> ring;               // shows ring_steps[k] after k+1 steps of the hold, else nothing
  std::vector<host::PictureRef> ring_steps;  // the ring filling, in equal steps of the hold
  host::Ref<host::Image> face;               // ToggleLock: shows `unlocked` or `locked`
  host::PictureRef unlocked;
  host::PictureRef locked;
  host::Object panel;  // TogglePanel: shown and hidden

  void Press();
  void Release();

 protected:
  void start() override;
  void update() override;

 private:
  void show_ring();

  bool holding_ = false;
  bool done_ = false;  // acted during this hold
  double held_ = 0;
};
