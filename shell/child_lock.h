// The child lock: while it is on, the buttons that leave a screen or change the language do nothing.
#pragma once

#include <cstdint>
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

class AdultGate;

// A button for grown-ups: it acts only after a press held for kHoldSeconds by one finger alone, while a
// ring around it fills; any other touch during the hold (a palm, a slap, a chord, another hand) starts the
// hold again, and letting go earlier cancels it. The first touch shows at once what to do (the ring starts
// and a picture of one finger holding appears). The lock, and the panel while locked, then ask the
// grown-ups' gate for its second step.
class HoldButton : public host::Behaviour<HoldButton> {
 public:
  static constexpr double kHoldSeconds = 3.0;
  static constexpr double kHintSeconds = 4.0;  // the hint stays this long after the finger lifts
  enum class Action { ToggleLock, TogglePanel, EndRest };

  Action action = Action::ToggleLock;
  host::Ref<host::Image> ring;               // shows ring_steps[k] after k+1 steps of the hold, else nothing
  std::vector<host::PictureRef> ring_steps;  // the ring filling, in equal steps of the hold
  host::Ref<host::Image> face;               // ToggleLock: shows `unlocked` or `locked`
  host::PictureRef unlocked;
  host::PictureRef locked;
  host::Object panel;         // TogglePanel: shown and hidden
  host::Ref<AdultGate> gate;  // the second step; without one the hold alone acts
  host::Object hint;          // shown from the first touch: how to hold

  void Press();
  void Release();

 protected:
  void start() override;
  void update() override;

 private:
  void show_ring();
  void act();
  void show_hint(bool shown);

  bool holding_ = false;
  bool done_ = false;  // acted during this hold
  double held_ = 0;
  double hint_left_ = 0;
  std::uint64_t presses_seen_ = 0;  // presses routed when this hold last (re)started
};
