#pragma once

// The parents' songs on a screen: a "my songs" button that opens a panel of ImportedSongs::kMax song
// buttons laid over the screen's own songs. On the songs screen they play the song on the piano; on the
// key lesson they choose it as the lesson's song. The songs screen asks for the piano's clips only when
// the run has imported songs as it is built (so its list of clips, which front ends load ahead, stays
// without them).

#include <string>
#include <vector>

#include "design/toolkit.h"

namespace design {

enum class MySongsUse { Play, Lesson };

void add_my_songs(Screen& screen, MySongsUse use, const RectDef& panel, const RectDef& toggle);

}  // namespace design
