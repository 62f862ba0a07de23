#pragma once

// The pictures of the parents' controls, drawn in code like the rest of the catalogue and shared the same
// way.
//   "Padlock" 64 x 64: a small closed padlock, laid over a button that the child lock holds.
//   "LockOpen", "LockClosed" 128 x 128: the lock button's face while unlocked / locked.
//   "BtnParent" 128 x 128: the parents' panel button (three sliders). "BtnClose" 128 x 128: a cross.
//   "HoldRing1" … "HoldRing12" 160 x 160: the ring around a held button, 1 to 12 twelfths filled clockwise
//   from the top.

#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"

namespace design {

inline constexpr int kHoldRingSteps = 12;

// The picture of that name, or empty for a name outside these.
host::PictureRef parent_picture(std::string_view name);
const std::vector<std::string>& parent_picture_names();

}  // namespace design
