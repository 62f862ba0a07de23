/*
 * Keeps a padlock and a hold-to-act button in step with the parent settings, which both poll each
 * frame instead of being told of changes. Press() arms a hold, update() adds up its time and acts,
 * Release() disarms it, and show_ring() draws the progress from the same fields.
 */
#include "shell/child_lock.h"

#include <algorithm>
#include <cstddef>

#include "host/world.h"
#include "shell/parent_settings.h"

void LockGuard::start() { update(); }

void LockGuard::update() {
  if (padlock && padlock.active_self() != parent::settings(world()).locked) {
    padlock.set_active(parent::settings(world()).locked);
  }
}

void HoldButton::start() {
  show_ring();
  update();
}

void HoldButton::Press() {
  holding_ = true;
  done_ = false;
  held_ = 0;
}

void HoldButton::Release() {
  holding_ = false;
  held_ = 0;
  show_ring();
}

void HoldButton::update() {
  if (holding_ && !done_) {
    held_ += world().delta_time();
    // The frame whose step completes the hold acts; a tiny margin absorbs the rounding of 90 steps of 1/30 s.
    if (held_ >= kHoldSeconds - 1e-6) {
      // Stops the timing for the rest of this hold, so a button kept down acts once; the next
      // Press() clears it.
      done_ = true;
      if (action == Action::ToggleLock) {
        parent::set_locked(world(), !parent::settings(world()).locked);
      } else if (panel) {
        panel.set_active(!panel.active_self());
      }
    }
    show_ring();
  }
  if (face) {
    const host::PictureRef& want = parent::settings(world()).locked ? locked : unlocked;
    if (want && face->picture != want) {
      face->picture = want;
    }
  }
}

void HoldButton::show_ring() {
  if (!ring) {
    return;
  }
  const std::size_t steps = ring_steps.size();
  std::size_t reached = 0;
  if (holding_ && steps > 0) {
    // With 6 ring pictures, 1.2 s held gives 1.2 / 3 * 6 = 2.4, cut to 2, so ring_steps[1] shows.
    // A finished hold takes the full count directly, because the margin in update() lets held_ end
    // just under 3 s.
    reached = done_ ? steps : static_cast<std::size_t>(held_ / kHoldSeconds * static_cast<double>(steps));
  }
  ring->object().set_active(reached > 0);
  if (reached > 0) {
    ring->picture = ring_steps[std::min(reached, steps) - 1];
  }
}
