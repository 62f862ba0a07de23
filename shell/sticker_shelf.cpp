/*
 * Opens and closes the board of stickers and refills its slots from the sticker book on each
 * opening.
 */
#include "shell/sticker_shelf.h"

#include "host/ui.h"
#include "host/world.h"
#include "shell/kept_data.h"

void StickerShelf::Toggle() {
  open_ = !open_;
  if (board) {
    board.set_active(open_);
    if (open_) {
      board.set_parent(board.parent(), false);  // last among its siblings: drawn over them, pressed first
    }
  }
  if (auto* image = shelf_button ? shelf_button.get<host::Image>() : nullptr) {
    image->picture = open_ ? shelf_open : shelf_closed;
  }
  if (open_) {
    // Pictures are set only here, so a sticker earned while the board is open appears at the next
    // opening.
    show();
  }
}

void StickerShelf::show() {
  const StickerBook& book = KeptData::of(world()).stickers();
  for (std::size_t i = 0; i < slots.size() && i < places.size(); ++i) {
    if (auto* image = slots[i].get<host::Image>(); image != nullptr && sticker_picture) {
      image->picture = sticker_picture(book.find(places[i].lesson, places[i].song));
    }
  }
}
