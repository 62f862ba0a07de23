#pragma once

// The parents' layer around every screen: the child lock's marks on the buttons that leave the screen or
// change the language, the lock button and the parents' panel button (each acts after a held press), and
// the panel with the volume cap.

#include "design/toolkit.h"
#include "host/math.h"
#include "host/object.h"

namespace design {

// The lock holds this button: with the lock on its presses are swallowed and a padlock shows on it.
void mark_held_by_lock(Screen& screen, host::Object button);

// Where the two small controls go by default: in the top row, left of the navigation icons.
inline constexpr host::Vec2 kParentControls{-105, 440};

// The lock button at `centre` + 50 canvas units to the right, the panel button 50 to the left, and the panel
// (hidden until its button is held). Call it after everything else, so they lie on top.
void add_parent_controls(Screen& screen, host::Vec2 centre = kParentControls);

}  // namespace design
