/*
 * Builds the sticker board from one button that carries the StickerShelf component. The button and
 * the board are both wired to its Toggle, and the component is handed the pictures, the slot
 * objects and the lesson each slot stands for.
 */
#include "design/scenes/sticker_shelf_board.h"

#include <string>

#include "design/art/keepsake_pictures.h"
#include "design/scenes/parts.h"
#include "host/ui.h"
#include "lessons/lesson_maneger.h"
#include "shell/sticker_shelf.h"

namespace design {

void add_sticker_shelf(Screen& screen, host::Vec2 button_at) {
  host::Object button = screen.image(
      {.name = "StickerShelf", .rect = {.position = button_at, .size = {kMinButton, kMinButton}}});
  button.get<host::Image>()->picture = keepsake_picture("StickerShelfMae");
  auto& shelf = button.add<StickerShelf>();
  shelf.shelf_button = button;
  shelf.shelf_closed = keepsake_picture("StickerShelfMae");
  shelf.shelf_open = keepsake_picture("StickerShelfAto");
  // A null sticker gets the empty place's picture, so the lookup has an answer for a place with
  // nothing earned.
  shelf.sticker_picture = [](const Sticker* s) {
    return keepsake_picture(s != nullptr ? sticker_picture_name(*s) : "StickerEmpty");
  };
  screen.wire(button, &shelf, &StickerShelf::Toggle);

  constexpr int kSongs = 8;
  constexpr float kSlot = kMinButton;
  constexpr float kPitch = kSlot + kButtonGap;
  constexpr float kRows = 3;
  shelf.board =
      screen.image({.name = "StickerBoard",
                    .rect = {.position = {0, 40}, .size = {kSongs * kPitch + 40, kRows * kPitch + 40}}});
  shelf.board.get<host::Image>()->picture = keepsake_picture("TakeShelfBoard");
  screen.wire(shelf.board, &shelf, &StickerShelf::Toggle);
  auto place = [&](LessonKind lesson, std::int32_t song, int row, int column) {
    // Columns are centred on the board: column 0 lies 3.5 pitches left of the middle, column 7 as
    // far right. Row 0 is one pitch above the middle, row 2 one below.
    const float x = (static_cast<float>(column) - (kSongs - 1) / 2.0F) * kPitch;
    const float y = (1 - static_cast<float>(row)) * kPitch;
    host::Object slot = screen.image({.name = "Sticker" + std::to_string(shelf.slots.size() + 1),
                                      .rect = {.position = {x, y}, .size = {kSlot, kSlot}},
                                      .raycast = false},
                                     shelf.board);
    // Both lists grow together, so one index names a slot and its lesson; push to both or neither.
    shelf.slots.push_back(slot);
    shelf.places.push_back({lesson, song});
  };
  for (int song = 1; song <= kSongs; ++song) {
    place(LessonKind::KeyEasy, song, 0, song - 1);
    place(LessonKind::KeyNormal, song, 1, song - 1);
  }
  // Columns 3 and 4 lie half a pitch either side of the middle, which centres the two star
  // lessons.
  place(LessonKind::Star, LessonManeger::kTwinkleSong, 2, 3);
  place(LessonKind::Star, LessonManeger::kBirthdaySong, 2, 4);
  shelf.board.set_active(false);
}

}  // namespace design
