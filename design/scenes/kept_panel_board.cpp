/*
 * Builds the hidden board that lists kept takes and lesson results, and hands back the panel
 * component that runs it. Take rows fill columns from the left, each with a picture, a line of
 * text, a send and a delete button; lesson lines run down the right. The panel receives pointers
 * to these parts, and each row's buttons reach it through a shared component that carries the
 * row's index.
 */
#include "design/scenes/kept_panel_board.h"

#include <string>

#include "design/art/keepsake_pictures.h"
#include "design/scenes/language_text.h"
#include "design/scenes/parts.h"
#include "shell/tune_shelf.h"

namespace design {

namespace {

constexpr float kRowPitch = 130;
constexpr float kRowWidth = 530;
constexpr float kPicture = 100;  // a take's picture in its row
constexpr float kGap = 6;
constexpr int kRowsPerColumn = 6;
constexpr int kLessonLines = 18;  // 8 songs in two modes and the two star lessons

}  // namespace

KeptPanel& add_kept_panel(Screen& screen) {
  host::Object board =
      screen.image({.name = "KeptPanel",
                    .rect = {.size = {2 * kCanvasHalfWidth - 30, 2 * kCanvasHalfHeight - 30}},
                    .picture = "Panel",
                    .type = host::ImageType::Sliced});
  auto& panel = board.add<KeptPanel>();
  panel.board = board;
  // The panel gets its pictures through this callback: a take's look gives a picture name, and the
  // name gives the picture.
  panel.look_picture = [](const TakeLook& look) { return keepsake_picture(take_look_picture_name(look)); };
  auto& title = screen
                    .text({.name = "KeptTitle",
                           .rect = {.position = {-300, 420}, .size = {900, 60}},
                           .text = "Tunes and stickers kept",
                           .font_size = 40},
                          board)
                    .object()
                    .add<LanguageText>();
  title.english = "Tunes and stickers kept";
  title.japanese = "とっておいた曲とシール";
  const host::Object close = screen.image({.name = "KeptClose",
                                           .rect = {.position = {790, 410}, .size = {kMinButton, kMinButton}},
                                           .picture = "BtnClose"},
                                          board);
  screen.wire(close, &panel, &KeptPanel::Close);
  panel.status = &screen.text(
      {.name = "KeptStatus", .rect = {.position = {-100, 350}, .size = {1500, 40}}, .font_size = 24}, board);

  for (std::size_t i = 0; i < TuneShelf::kMaxTakes; ++i) {
    const int column = static_cast<int>(i) / kRowsPerColumn;
    const int line = static_cast<int>(i) % kRowsPerColumn;
    // The second column ends at x = 240 and the lesson lines begin at 260, so a third column would
    // cover them.
    const float x = -840 + kRowWidth / 2 + static_cast<float>(column) * (kRowWidth + 20);
    const float y = 270 - static_cast<float>(line) * kRowPitch;
    const std::string n = std::to_string(i + 1);
    host::Object row =
        screen.group("KeptTake" + n, {.position = {x, y}, .size = {kRowWidth, kMinButton}}, board);
    host::Object picture =
        screen.image({.name = "KeptTakePicture" + n,
                      .rect = {.position = {-kRowWidth / 2 + kPicture / 2, 0}, .size = {kPicture, kPicture}},
                      .raycast = false},
                     row);
    // The line fills the room between the picture and the send button, so neither covers it.
    const float send_x = kRowWidth / 2 - kMinButton * 1.5F - 6;
    const float text_left = -kRowWidth / 2 + kPicture + kGap;
    const float text_right = send_x - kMinButton / 2 - kGap;
    host::Text& label = screen.text(
        {.name = "KeptTakeText" + n,
         .rect = {.position = {(text_left + text_right) / 2, 0}, .size = {text_right - text_left, 60}},
         .font_size = 18},
        row);
    host::Object del = screen.image(
        {.name = "KeptDelete" + n,
         .rect = {.position = {kRowWidth / 2 - kMinButton / 2, 0}, .size = {kMinButton, kMinButton}},
         .picture = "BtnClose"},
        row);
    auto& d = del.add<KeptPanelDelete>();
    d.panel = &panel;
    // The index must match the row's place in panel.takes, which holds because each pass appends
    // exactly one entry.
    d.row = i;
    screen.wire(del, &d, &KeptPanelDelete::Delete);
    host::Object send = screen.image(
        {.name = "KeptSend" + n, .rect = {.position = {send_x, 0}, .size = {kMinButton, kMinButton}}}, row);
    send.get<host::Image>()->picture = keepsake_picture("KeptSend");
    // Send shares the delete button's component, so both act on the same row.
    screen.wire(send, &d, &KeptPanelDelete::Send);
    panel.takes.push_back({.row = row, .picture = picture.get<host::Image>(), .label = &label});
  }
  // Eighteen lines, 40 apart, run from y = 290 down to -390; more lines or a wider pitch would
  // need the board's lower edge checked.
  for (int i = 0; i < kLessonLines; ++i) {
    panel.lessons.push_back(
        &screen.text({.name = "KeptLesson" + std::to_string(i + 1),
                      .rect = {.position = {560, 290 - static_cast<float>(i) * 40}, .size = {600, 36}},
                      .font_size = 20},
                     board));
  }
  // Hidden last, once everything is built; the rows and lines are its children and disappear with
  // it.
  board.set_active(false);
  return panel;
}

}  // namespace design
