#pragma once

// The parents' page of their imported songs (each with a delete button), opened from the parents' panel
// over the whole screen.

#include "design/parent_songs_page.h"
#include "design/toolkit.h"

namespace design {

ParentSongsPage& add_parent_songs_page(Screen& screen);

}  // namespace design
