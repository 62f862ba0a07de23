#include "lessons/imported_lesson_button.h"

#include "host/world.h"
#include "lessons/mode_but.h"
#include "shell/imported_songs.h"

void ImportedLessonButton::update() {
  host::Text* t = label.get();
  if (t == nullptr) {
    return;
  }
  const ImportedSong* song = ImportedSongs::at(world(), index);
  const std::string& want = song != nullptr ? song->title : std::string();
  if (t->text != want) {
    t->text = want;
  }
}

void ImportedLessonButton::press() {
  if (ImportedSongs::at(world(), index) == nullptr) {
    return;
  }
  if (ModeBut* mode = world().find_component<ModeBut>()) {
    mode->choose_song(ImportedSongs::kFirstLesson + static_cast<int>(index));
  }
  // The choice is made: the panel of the parents' songs closes, as the song panel does, uncovering
  // where the congratulation will show.
  object().parent().set_active(false);
}
