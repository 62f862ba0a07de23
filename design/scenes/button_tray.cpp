/*
 * Opens and closes a board of buttons and keeps it and a tune shelf from being open together:
 * opening the board closes the shelf, and a per-frame check closes the board when the shelf opens.
 */
#include "design/scenes/button_tray.h"

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/take_shelf.h"

namespace design {

void ButtonTray::start() { set_open(false); }

void ButtonTray::Toggle() { set_open(!open_); }

void ButtonTray::chosen(host::Object on_board, bool shows) {
  const host::Image* chosen = on_board.get<host::Image>();
  host::Image* face = button.get<host::Image>();
  if (shows && chosen != nullptr && face != nullptr && chosen->picture) {
    face->picture = chosen->picture;
  }
  set_open(false);
}

void ButtonTray::set_open(bool open) {
  open_ = open;
  board.set_active(open);
  if (open && shelf && shelf->is_open()) {
    shelf->Toggle();
  }
  shelf_was_open_ = shelf && shelf->is_open();
}

void ButtonTray::update() {
  const bool shelf_open = shelf && shelf->is_open();
  // Only a change from closed to open counts, so set_open records the shelf's state after toggling
  // it.
  if (open_ && shelf_open && !shelf_was_open_) {
    set_open(false);
  }
  shelf_was_open_ = shelf_open;
}

void TrayChoice::Chosen() {
  if (tray) {
    tray->chosen(object(), shows);
  }
}

}  // namespace design
