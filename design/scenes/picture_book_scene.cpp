// The picture book: four pages shown one after another by a touch on the page or on the arrow.
//
// Layout (canvas units): the page in the middle, the arrow at its right, a twinkling star and a parked
// car for decoration, the do-re-mi letters along the bottom, navigation along the top.

#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "lessons/button_script.h"
#include "scenery/back_change.h"
#include "scenery/r_car_sc.h"
#include "songs/label_language.h"

namespace design::scenes {

void build_picture_book(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});

  screen
      .image({.name = "PH",
              .rect = {.position = {0, -60}, .size = {1192, 688}},
              .picture = "Panel",
              .type = host::ImageType::Sliced,
              .raycast = false})
      .add<PH>();

  host::Object page = screen.image(
      {.name = "changeSprite", .rect = {.position = {0, -60}, .size = {1152, 648}}, .picture = "Slide4"});
  // It starts on the last slide: each press shows the next, and the first press shows the first.
  auto& book = page.add<Back_change>();
  book.B_imA01 = Screen::picture("Slide1");
  book.B_imA02 = Screen::picture("Slide2");
  book.B_imA03 = Screen::picture("Slide3");
  book.B_imA04 = Screen::picture("Slide4");
  screen.wire(page, &book, &Back_change::changeSprite);
  // The arrow turns the page too: a second object wired to the same handler.
  screen.button(
      {.name = "changeSprite", .rect = {.position = {725, -60}, .size = {130, 130}}, .picture = "BtnNext"},
      &book, &Back_change::changeSprite);

  screen
      .image({.name = "StarE01",
              .rect = {.position = {-735, 250}, .size = {120, 120}},
              .picture = "StarA",
              .raycast = false})
      .add<StarE01>();
  screen
      .image({.name = "R_C_SC",
              .rect = {.position = {-735, -330}, .size = {200, 100}},
              .picture = "Car",
              .raycast = false})
      .add<R_C_SC>();
  // The do-re-mi letters in the display language (katakana as designed, letters in English).
  host::Object letters = screen.image({.name = "DoremiP",
                                       .rect = {.position = {0, -450}, .size = {1600, 96}},
                                       .picture = "MojiJ",
                                       .raycast = false});
  letters.add<DoremiP>();
  auto& by_language = letters.add<DoreButEazy>();
  by_language.MojiJ = Screen::picture("MojiJ");
  by_language.MojiE = Screen::picture("MojiE");

  screen.world().create(screen.unique_name("ButtonScript")).add<ButtonScript>();
  screen.world().create(screen.unique_name("Lesson01")).add<Lesson01>();

  add_navigation(screen, scene_table::kPictureBook);
}

}  // namespace design::scenes
