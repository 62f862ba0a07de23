/*
 * Builds the shelf of takes: a button carrying the TakeShelf component, and a row of slots that
 * starts hidden. The button and the row's board call the component's Toggle, while each slot
 * passes its own press to Choose with its index.
 */
#include "design/scenes/take_shelf_row.h"

#include <string>

#include "design/art/keepsake_pictures.h"
#include "design/scenes/parts.h"
#include "host/ui.h"
#include "host/world.h"
#include "keyboard/take_shelf.h"
#include "shell/tune_shelf.h"

namespace design {

// The shelf keeps a pointer to the recorder, so the recorder must outlive it. The returned
// reference is to the component on the button.
TakeShelf& add_take_shelf(Screen& screen, TuneRecorder& recorder, const TakeShelfPlace& place) {
  host::Object button =
      screen.image({.name = "TakeShelf",
                    .rect = {.position = place.button, .size = {place.button_size, place.button_size}}});
  button.get<host::Image>()->picture = keepsake_picture("TakeShelfMae");
  auto& shelf = button.add<TakeShelf>();
  shelf.shelf_button = button;
  shelf.shelf_closed = keepsake_picture("TakeShelfMae");
  shelf.shelf_open = keepsake_picture("TakeShelfAto");
  shelf.recorder = &recorder;
  shelf.look_picture = [](const TakeLook& look) { return keepsake_picture(take_look_picture_name(look)); };
  screen.wire(button, &shelf, &TakeShelf::Toggle);

  // The row: a board over whatever lies there while it shows (a press on the board between the pictures
  // closes it, so nothing under it is pressed by mistake).
  constexpr auto kSlots = static_cast<float>(TuneShelf::kMaxTakes);
  const float pitch = kTakeShelfSlot + kButtonGap;
  const float width = kSlots * pitch;
  // An image is placed by its centre, so half the width is added to make row_left the row's left
  // edge. Each slot gets a full pitch of width, leaving half a gap at either end.
  shelf.row = screen.image({.name = "TakeShelfRow",
                            .rect = {.position = {place.row_left.x + width / 2, place.row_left.y},
                                     .size = {width, kTakeShelfSlot + 2 * kButtonGap}}});
  shelf.row.get<host::Image>()->picture = keepsake_picture("TakeShelfBoard");
  screen.wire(shelf.row, &shelf, &TakeShelf::Toggle);
  for (std::size_t i = 0; i < TuneShelf::kMaxTakes; ++i) {
    // Centres the slots on the row: the first and last lie (kSlots - 1) / 2 pitches either side of
    // its middle.
    const float x = (static_cast<float>(i) - (kSlots - 1) / 2) * pitch;
    host::Object slot = screen.image({.name = "TakeShelfSlot" + std::to_string(i + 1),
                                      .rect = {.position = {x, 0}, .size = {kTakeShelfSlot, kTakeShelfSlot}}},
                                     shelf.row);
    auto& s = slot.add<TakeShelfSlot>();
    s.shelf = &shelf;
    // The index equals the slot's position in shelf.slots, since slots are pushed in loop order.
    s.index = i;
    screen.wire(slot, &s, &TakeShelfSlot::Choose);
    shelf.slots.push_back(slot);
  }
  shelf.row.set_active(false);
  return shelf;
}

}  // namespace design
