#pragma once

// The tune shelf on a keyboard screen: a shelf button beside the record and play buttons, and the row of
// the kept takes' pictures it opens, shown over the band between the tool row and the top row while it is
// open.

#include "design/toolkit.h"
#include "keyboard/tune_recorder.h"

namespace design {

// The shelf button at the left edge between the tool row and the top row; the recorder plays the chosen
// takes.
void add_take_shelf(Screen& screen, TuneRecorder& recorder);

// The row's place: the centre height of its pictures and their side, canvas units.
inline constexpr float kTakeShelfRowY = 295;
inline constexpr float kTakeShelfSlot = 124;

}  // namespace design
