/*
 * Builds the hidden page that lists the imported songs, with a fixed set of rows made once for the
 * largest number of songs. Each row's label and delete button are tied to the same index, through
 * which the page and the button refer to one song slot.
 */
#include "design/scenes/parent_songs_board.h"

#include <string>

namespace design {

namespace {

constexpr float kRowPitch = 170;
constexpr float kRowWidth = 800;
constexpr std::size_t kRowsPerColumn = 4;

}  // namespace

ParentSongsPage& add_parent_songs_page(Screen& screen) {
  host::Object board =
      screen.image({.name = "ParentSongsPage",
                    .rect = {.size = {2 * kCanvasHalfWidth - 30, 2 * kCanvasHalfHeight - 30}},
                    .picture = "Panel",
                    .type = host::ImageType::Sliced});
  auto& page = board.add<ParentSongsPage>();
  page.board = board;
  screen.text({.name = "ParentSongsTitle",
               .rect = {.position = {-300, 420}, .size = {900, 60}},
               .text = "My songs, from MIDI files",
               .font_size = 40},
              board);
  const host::Object close = screen.image({.name = "ParentSongsClose",
                                           .rect = {.position = {790, 410}, .size = {kMinButton, kMinButton}},
                                           .picture = "BtnClose"},
                                          board);
  screen.wire(close, &page, &ParentSongsPage::Close);
  page.status = &screen.text(
      {.name = "ParentSongsStatus", .rect = {.position = {-100, 330}, .size = {1500, 40}}, .font_size = 24},
      board);
  for (std::size_t i = 0; i < KeptData::kMaxSongs; ++i) {
    const auto column = static_cast<float>(i / kRowsPerColumn);
    const auto line = static_cast<float>(i % kRowsPerColumn);
    const float x = -850 + kRowWidth / 2 + column * (kRowWidth + 60);
    const float y = 200 - line * kRowPitch;
    const std::string n = std::to_string(i + 1);
    host::Object row =
        screen.group("ParentSong" + n, {.position = {x, y}, .size = {kRowWidth, kMinButton}}, board);
    host::Text& label =
        screen.text({.name = "ParentSongText" + n,
                     .rect = {.position = {-kMinButton / 2 - 10, 0}, .size = {kRowWidth - 160, 110}},
                     .font_size = 28},
                    row);
    host::Object del = screen.image(
        {.name = "ParentSongDelete" + n,
         .rect = {.position = {kRowWidth / 2 - kMinButton / 2, 0}, .size = {kMinButton, kMinButton}},
         .picture = "BtnClose"},
        row);
    auto& d = del.add<ParentSongDelete>();
    d.page = &page;
    // Must equal this row's position in page.rows, which holds because one row is pushed per pass,
    // in order.
    d.row = i;
    screen.wire(del, &d, &ParentSongDelete::Delete);
    page.rows.push_back({.row = row, .label = &label});
  }
  // Hidden only after all its parts are built; the panel's songs button opens it.
  board.set_active(false);
  return page;
}

}  // namespace design
