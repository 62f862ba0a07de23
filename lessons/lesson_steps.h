// The lesson's steps: which key comes next, shown in red.
#pragma once

#include <cstdint>
#include <string>

#include "host/object.h"
#include "lessons/lesson_songs.h"

namespace host {
class World;
}

// Steps the easy and normal lesson keys share: which key the lesson expects and lighting it red.

// Expects the key of step 1 of the song; no song, or no key there, leaves `expected` as it is.
void expect_first_key(const LessonSong* song, std::string& expected);

// Moves the lesson to step n: the lesson expects that step's key, remembered in `keyobject`, which
// lights in the red picture of its shape (as easy or normal mode choose it). A step past the song's
// end changes nothing. False when the key's object has no image; the expected key has changed then.
bool light_step_key(host::World& world, const LessonSong& song, std::int32_t n, bool easy,
                    std::string& expected, host::Object& keyobject, const ShapePictures& reds);
