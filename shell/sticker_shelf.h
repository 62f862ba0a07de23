// The sticker shelf on the title: shows a child which lessons are done.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "shell/sticker_book.h"

// The sticker shelf, opened from the title: a board with a place for every lesson's sticker, the ones a
// child earned shown in colour and the others as empty rings, so a child sees what is done and what is
// still to come without reading. Its button, or a press on the board, closes it.
class StickerShelf : public host::Behaviour<StickerShelf> {
 public:
  struct Place {
    LessonKind lesson;
    std::int32_t song;
  };

  // Filled by the screen designer.
  host::Object shelf_button;  // shows shelf_closed, or shelf_open while the board shows
  host::PictureRef shelf_closed;
  host::PictureRef shelf_open;
  host::Object board;
  std::vector<host::Object> slots;  // one per place
  std::vector<Place> places;
  std::function<host::PictureRef(const Sticker*)> sticker_picture;  // null: the empty place

  // Wired to the button and the board.
  void Toggle();
  bool is_open() const { return open_; }

 private:
  void show();

  bool open_ = false;
};
