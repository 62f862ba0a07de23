/*
 * Shows the child lock's state on screen and turns a long one-finger press into a grown-up's
 * action. Both components read the lock afresh from the parents' settings at each update, so a
 * change made elsewhere shows by itself. In HoldButton, Press starts the hold, update adds frame
 * time to it, act runs when the time is full, and Release ends it. Once it has acted, it needs a
 * new Press to act again.
 */
#include "shell/child_lock.h"

#include <algorithm>
#include <cstddef>

#include "host/world.h"
#include "shell/adult_gate.h"
#include "shell/parent_settings.h"

void LockGuard::start() { update(); }

void LockGuard::update() {
  if (padlock && padlock.active_self() != parent::settings(world()).locked) {
    padlock.set_active(parent::settings(world()).locked);
  }
}

void HoldButton::start() {
  show_ring();
  show_hint(false);
  update();
}

void HoldButton::Press() {
  holding_ = true;
  done_ = false;
  held_ = 0;
  // Snapshot for update, which restarts the hold when the count has moved on since.
  presses_seen_ = world().presses_routed();
  hint_left_ = kHintSeconds;
  show_hint(true);
  show_ring();
}

void HoldButton::Release() {
  holding_ = false;
  held_ = 0;
  show_ring();
}

void HoldButton::update() {
  if (holding_ && !done_) {
    if (world().presses_routed() != presses_seen_ || world().pointers_down() > 1) {
      // Another finger touched (or still touches) the screen: one finger alone counts.
      presses_seen_ = world().presses_routed();
      held_ = 0;
    } else {
      held_ += world().delta_time();
    }
    // The frame whose step completes the hold acts; a tiny margin absorbs the rounding of 90 steps of 1/30 s.
    if (held_ >= kHoldSeconds - 1e-6) {
      done_ = true;
      act();
    }
    show_ring();
  }
  // The hint's countdown waits while the finger is down, and a new Press sets it back to the full
  // time.
  if (!holding_ && hint_left_ > 0) {
    hint_left_ -= world().delta_time();
    if (hint_left_ <= 0) {
      show_hint(false);
    }
  }
  if (face) {
    const host::PictureRef& want = parent::settings(world()).locked ? locked : unlocked;
    if (want && face->picture != want) {
      face->picture = want;
    }
  }
}

void HoldButton::act() {
  const bool is_locked = parent::settings(world()).locked;
  if (action == Action::ToggleLock) {
    if (gate) {
      show_hint(false);
      gate->open(AdultGate::Action::ToggleLock);
    } else {
      parent::set_locked(world(), !is_locked);
    }
    return;
  }
  if (action == Action::EndRest) {
    if (gate) {
      show_hint(false);
      gate->open(AdultGate::Action::EndRest);
    } else {
      parent::end_rest(world());
    }
    return;
  }
  if (!panel) {
    return;
  }
  // Hiding the panel skips the gate even while locked; only opening it under the lock asks for the
  // second step.
  if (panel.active_self()) {
    panel.set_active(false);
  } else if (is_locked && gate) {
    show_hint(false);
    gate->open(AdultGate::Action::OpenPanel);
  } else {
    panel.set_active(true);
  }
}

void HoldButton::show_hint(bool shown) {
  if (!shown) {
    hint_left_ = 0;
  }
  if (hint && hint.active_self() != shown) {
    hint.set_active(shown);
  }
}

void HoldButton::show_ring() {
  if (!ring) {
    return;
  }
  const std::size_t steps = ring_steps.size();
  std::size_t reached = 0;
  // With 12 steps, 1.5 s held gives 1 + 6 = 7, so ring_steps[6] shows; with no steps, reached
  // stays 0 and the ring is hidden.
  if (holding_ && steps > 0) {
    // The first step shows at the touch itself, so a short touch already says "hold here".
    reached = done_
                  ? steps
                  : std::min(steps,
                             1 + static_cast<std::size_t>(held_ / kHoldSeconds * static_cast<double>(steps)));
  }
  ring->object().set_active(reached > 0);
  if (reached > 0) {
    ring->picture = ring_steps[reached - 1];
  }
}
