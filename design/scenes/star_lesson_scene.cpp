// The star-lesson screen: a star hangs above the key to play next; the key's bubble flies up into it.
//
// Layout (canvas units): the menu button and the lesson title top left, the parents' controls and the
// navigation block (two rows) top right; the lesson menu with its two song buttons in the upper left
// quarter (open at the start, closed once a lesson begins, so it never hides a star); the keyboard in the
// lower half; the congratulation card at the right, clear of the stars (which hang at y 300 over keys
// G2 … A3).

#include <algorithm>
#include <array>

#include "design/scenes/language_text.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "keyboard/key_down.h"
#include "lessons/button_l.h"
#include "songs/song_catalogue.h"
#include "shell/scene_table.h"

namespace design::scenes {

namespace {

struct MenuSong {
  std::string_view handler;
  std::string_view picture;  // the song's picture, as on the song screen and the key lessons
  std::int32_t lesson;       // the key lesson of the same song: its catalogue titles caption the button
  void (ButtonL::*press)();
};
constexpr std::array<MenuSong, 2> kMenuSongs{{
    {"ButtonB01Down", "SongPic01", 1, &ButtonL::ButtonB01Down},
    {"ButtonB02Down", "SongPic02", 2, &ButtonL::ButtonB02Down},
}};

}  // namespace

void build_star_lesson(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});

  add_note_player(screen, "piano");
  add_effects(screen);

  KeyRow row = key_row(screen);
  const auto all = all_keys();
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto& key = row.keys[i].add<KeyDown>();
    key.SeName = all[i].sound;
    key.BulletName = all[i].column;
    screen.wire(row.keys[i], &key, &KeyDown::KeyTauch, &KeyDown::KeyUp);
  }

  add_held_marks(screen, row);
  const float title_left = left_slot_x(1) - kMinButton / 2;
  const float title_width =
      std::min(560.0F, navigation_left(scene_table::kStarLesson, home_at_top_right()) - kButtonGap - title_left);
  host::Text& title =
      screen.text({.name = "title",
                   .rect = {.position = {title_left + title_width / 2, kNavRowY}, .size = {title_width, 80}},
                   .color = kInk,
                   .font_size = 52});

  // The menu is open when the screen starts (the spawner's menu flag starts at 1).
  host::Object menu = screen.image({.name = "menuLessonAPanel",
                                    .rect = {.position = {-330, 160}, .size = {700, 380}},
                                    .picture = "Panel",
                                    .type = host::ImageType::Sliced,
                                    .raycast = false});
  const host::Object panel =
      add_congratulation(screen, {.position = kCornerCongratulationAt, .size = kCornerCongratulationSize});

  auto menu_button = [&](host::Object o) -> ButtonL& {
    auto& b = o.add<ButtonL>();
    b.menuLessonAPanel = menu;
    b.omedeP = panel;
    b.title = &title;
    return b;
  };

  host::Object open =
      screen.image({.name = "ActiveMenu",
                    .rect = {.position = {left_slot_x(0), kNavRowY}, .size = {kMinButton, kMinButton}},
                    .picture = "BtnMenu"});
  screen.wire(open, &menu_button(open), &ButtonL::ActiveMenu);

  const std::vector<float> xs = row_centred(2, 330);
  for (std::size_t i = 0; i < kMenuSongs.size(); ++i) {
    const MenuSong& s = kMenuSongs[i];
    host::Object o = screen.image({.name = std::string(s.handler),
                                   .rect = {.position = {xs[i], 60}, .size = {190, 190}},
                                   .picture = std::string(s.picture)},
                                  menu);
    screen.wire(o, &menu_button(o), s.press);
    // Tall enough for two lines (the English titles are long) and clear of the panel's rim.
    const CatalogueSong* song = find_song_by_lesson(s.lesson);
    const std::string_view japanese = song != nullptr ? song->lesson_japanese_title : std::string_view();
    host::Text& caption = screen.text({.name = std::string(s.handler) + "Label",
                                       .rect = {.position = {xs[i], -106}, .size = {320, 84}},
                                       .text = std::string(japanese),
                                       .color = kInk,
                                       .font_size = 32},
                                      menu);
    auto& languages = caption.object().add<LanguageText>();
    languages.english = song != nullptr ? song->lesson_english : std::string_view();
    languages.japanese = japanese;
  }

  add_star_lesson(screen, panel);
  add_navigation(screen, scene_table::kStarLesson, home_at_top_right());
}

std::vector<std::string> star_lesson_clips() { return note_player_and_congratulation_clips("piano"); }

}  // namespace design::scenes
