#pragma once

// The tune shelf on a keyboard screen: a shelf button beside the record and play buttons, and the row of
// the kept takes' pictures it opens, shown over whatever lies there while it is open.

#include "design/toolkit.h"
#include "keyboard/take_shelf.h"
#include "keyboard/tune_recorder.h"

namespace design {

// Where the shelf goes (canvas units): its button's centre and side, and the left end and centre height of
// the row it opens.
struct TakeShelfPlace {
  host::Vec2 button;
  float button_size;
  host::Vec2 row_left;
};

// The shelf button and its row; the recorder plays the chosen takes.
TakeShelf& add_take_shelf(Screen& screen, TuneRecorder& recorder, const TakeShelfPlace& place);

// The side of the row's pictures, canvas units.
inline constexpr float kTakeShelfSlot = 124;

}  // namespace design
