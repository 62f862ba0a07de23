#pragma once

// The parents' page of what the family keeps (the kept takes with a delete button each, the finished
// lessons per song), opened from the parents' panel over the whole screen.

#include "design/toolkit.h"
#include "design/kept_panel.h"

namespace design {

KeptPanel& add_kept_panel(Screen& screen);

}  // namespace design
