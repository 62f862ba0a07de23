/*
 * Works out the next key from the song table and writes it through the caller's own string and
 * object, keeping no state here.
 */
#include "lessons/lesson_steps.h"

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_table.h"

void expect_first_key(const LessonSong* song, std::string& expected) {
  if (const KeyInfo* first = song != nullptr ? song->key_at(1) : nullptr) {
    expected = std::string(first->tag);
  }
}

bool light_step_key(host::World& world, const LessonSong& song, std::int32_t n, bool easy,
                    std::string& expected, host::Object& keyobject, const ShapePictures& reds) {
  const KeyInfo* next = song.key_at(n);
  if (next == nullptr) {
    // Past the end is a success, so the caller can go on to its end-of-song test.
    return true;
  }
  expected = std::string(next->tag);
  keyobject = world.find_by_tag(next->tag);
  auto* image = keyobject.get<host::Image>();
  if (image == nullptr) {
    return false;
  }
  image->picture = shape_picture(song.red_shape(n, easy), reds);
  return true;
}
