#pragma once

// The parents' layer around every screen: the child lock's marks on the buttons that leave the screen or
// change the language, the lock button and the parents' panel button (each acts after a held press), and
// the panel with the volume cap.

#include "design/toolkit.h"
#include "host/math.h"
#include "host/object.h"

namespace design {

// The clip a button the lock holds plays, softly, when it is pressed while the lock is on.
inline constexpr const char* kNudgeClip = "nudge";

// The lock holds this button: with the lock on its presses are swallowed and a padlock shows on it, and a
// press makes it wiggle and give a soft sound.
void mark_held_by_lock(Screen& screen, host::Object button);

// The width of the two controls side by side, with buttons of `size`.
constexpr float parent_controls_width(float size) { return 2 * size + 10; }
inline constexpr float kParentControlsWidth = parent_controls_width(kMinButton);

// The lock button right of `centre`, the panel button left of it, each `size` square, and the panel
// (hidden until its button is held). Call it after everything else, so they lie on top.
void add_parent_controls(Screen& screen, host::Vec2 centre, float size = kMinButton);

}  // namespace design
