// A "my song" button of the key lesson: teaches a parent's own song.
#pragma once

// A "my song" button of the key lesson: chooses the parents' imported song at its place as the lesson's
// song, in the mode chosen, as the eight song buttons do theirs, and closes the panel it lies on; shows
// that song's title (none, and does nothing, while no song is at its place).

#include <cstddef>

#include "host/component.h"
#include "host/ui.h"

class ImportedLessonButton : public host::Behaviour<ImportedLessonButton> {
 public:
  std::size_t index = 0;
  host::Ref<host::Text> label;

  void press();

 protected:
  void start() override { update(); }
  void update() override;
};
