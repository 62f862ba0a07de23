#pragma once

// The title's sticker shelf: its button, and the board it opens over the middle of the screen with a place
// for each key lesson song in easy mode (top row) and normal mode, and each star lesson (bottom row).

#include "design/toolkit.h"

namespace design {

void add_sticker_shelf(Screen& screen, host::Vec2 button_at);

}  // namespace design
