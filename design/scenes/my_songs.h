#pragma once

// The parents' songs on a screen: a "my songs" button that opens a panel of ImportedSongs::kMax song
// buttons laid over the screen's own songs. On the songs screen they play the song on the piano; on the
// key lesson they choose it as the lesson's song.

#include <string>
#include <vector>

#include "design/toolkit.h"

namespace design {

enum class MySongsUse { Play, Lesson };

void add_my_songs(Screen& screen, MySongsUse use, const RectDef& panel, const RectDef& toggle);
// The clips the songs screen's piano needs for them.
std::vector<std::string> my_songs_clips();

}  // namespace design
