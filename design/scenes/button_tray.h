#pragma once

// A tray of buttons behind one button: its button opens a board that shows them big, and a press on one of
// them acts (its own handlers first) and closes the board again. While closed, the buttons on the board
// are out of reach and out of sight; they stay objects of the screen with their names and handlers. The
// tray's button shows the picture of the last choice, so a child sees what is chosen now.

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"

class TakeShelf;

namespace design {

class ButtonTray : public host::Behaviour<ButtonTray> {
 public:
  host::Object button;  // the tray's own button on the screen
  host::Object board;   // holds the buttons; shown while the tray is open
  // A tune shelf sharing the tray's band: the tray closes when the shelf opens, and the shelf closes when
  // the tray opens, so one never hides behind the other.
  host::Ref<TakeShelf> shelf;

  // Wired to the tray's button and to the board between the buttons.
  void Toggle();
  // A button on the board was pressed (after its own handlers): the tray closes, showing that button's
  // picture if `shows` (a choice that stays, such as an effect kind).
  void chosen(host::Object on_board, bool shows);
  bool is_open() const { return open_; }

 protected:
  void start() override;
  void update() override;

 private:
  void set_open(bool open);

  bool open_ = false;
  bool shelf_was_open_ = false;
};

// On each button of a tray's board, wired after the button's own handlers.
class TrayChoice : public host::Behaviour<TrayChoice> {
 public:
  host::Ref<ButtonTray> tray;
  bool shows = true;  // the tray's button takes this button's picture
  void Chosen();
};

}  // namespace design
