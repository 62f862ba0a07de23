#pragma once

// The pictures of the grown-ups' gate and the rest screen, drawn in code like the rest of the catalogue.
//   "HoldHint" 256 x 128: shown at the first touch of a held button: one finger holding a button while
//   its ring fills, and beside it an open hand crossed out (one finger alone, not the palm).
//   "GateTarget" / "GateTargetDone" 128 x 128: a number target of the gate, still to tap / tapped.
//   "TimeToRest" 480 x 360: the rest at the end of the play time: a crescent moon and a star asleep.

#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"

namespace design {

// The picture of that name, or empty for a name outside these.
host::PictureRef gate_picture(std::string_view name);
const std::vector<std::string>& gate_picture_names();

}  // namespace design
