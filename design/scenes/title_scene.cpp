// The title screen: the way to every other screen, the language choice and some play.
//
// Layout (canvas units): the toy's name and the title language toggle on top; a picture menu of big cards,
// one per activity, in two rows of five in the middle (the last place kept free); the credits card, the
// two language buttons and the colour button along the bottom. The car drives behind everything.

#include <array>
#include <memory>

#include "design/scenes/language_toggle.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/sticker_shelf_board.h"
#include "scenery/back_change.h"
#include "scenery/color_c.h"
#include "scenery/r_car_sc.h"
#include "shell/lang_select.h"
#include "songs/label_language.h"

namespace design::scenes {

namespace {

struct LanguageButton {
  std::string_view handler;
  std::string_view label;  // the language's own name
  void (Lang_select::*press)();
};
// Only the languages that have texts are offered: a button for any other would visibly change nothing.
constexpr std::array<LanguageButton, 2> kLanguages{{
    {"Japanese_Lang", "日本語", &Lang_select::Japanese_Lang},
    {"English_Lang", "English", &Lang_select::English_Lang},
}};

constexpr host::Color kWhite{1, 1, 1, 1};

// The menu cards: 250 units is 144 CSS px on a 1024×768 tablet and 98 px on an 844×390 phone.
constexpr float kMenuCard = 250;
constexpr float kMenuGap = 24;
constexpr float kMenuTopRowY = 150;

}  // namespace

void build_title(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});
  // The colour button tints a translucent veil over the background through its own material, so its pure
  // colours wash over the picture instead of painting the whole screen.
  host::Object veil = screen.image({.tag = "Back02",
                                    .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                                    .picture = "Wash",
                                    .raycast = false});
  veil.get<host::Image>()->material = std::make_shared<host::Material>(host::Material{kWhite});

  // The car drives behind the buttons in one of four lanes and never takes a press.
  host::Object car = screen.image({.name = "Car",
                                   .rect = {.position = {-700, -280}, .size = {200, 100}},
                                   .picture = "Car",
                                   .raycast = false});
  auto& drive = car.add<R_Car_SC>();
  drive.R_speed = 8.0F;  // every lap restarts far left at x = -36: fast enough not to leave the screen empty
  drive.R_startPosition = -36.0F;
  drive.R_endPosition = 10.5F;  // just past the right edge of the view (8.9) plus the car's half length

  screen.image({.name = "Logo",
                .rect = {.position = {0, 410}, .size = {300, 135}},
                .picture = "Logo",
                .raycast = false});

  // The selector makes the opening language choice when it starts; it is created before the title's
  // language toggle so that the toggle, starting after it, already shows the chosen language.
  auto& select = screen.world().create(screen.unique_name("Lang_select")).add<Lang_select>();

  add_language_toggle(screen, "TitleLangBut",
                      {.position = {left_slot_x(0), kNavRowY}, .size = {kMinButton, kMinButton}},
                      &DoremiBut::TLanguChange);

  host::Object credits = screen.image(
      {.name = "changeSprite", .rect = {.position = {-690, -395}, .size = {300, 170}}, .picture = "Credit5"});
  // It starts on the last card: each press shows the next, and the first press shows the first.
  auto& c = credits.add<crejit>();
  c.B_imA01 = Screen::picture("Credit1");
  c.B_imA02 = Screen::picture("Credit2");
  c.B_imA03 = Screen::picture("Credit3");
  c.B_imA04 = Screen::picture("Credit4");
  c.B_imA05 = Screen::picture("Credit5");
  screen.wire(credits, &c, &crejit::changeSprite);

  host::Object colour = screen.image(
      {.name = "CC", .rect = {.position = {720, -395}, .size = {150, 150}}, .picture = "BtnColor"});
  auto& cc = colour.add<ColorC>();
  screen.wire(colour, &cc, &ColorC::CC);

  // The language buttons; the labels of English and Japanese are the ones the selector colours.
  const std::vector<float> xs = row_centred(static_cast<int>(kLanguages.size()), 320);
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    const LanguageButton& l = kLanguages[i];
    host::Object b = screen.button({.name = std::string(l.handler),
                                    .rect = {.position = {xs[i], -kNavRowY}, .size = {260, kMinButton}},
                                    .picture = "BtnLang",
                                    .type = host::ImageType::Sliced},
                                   &select, l.press);
    mark_held_by_lock(screen, b);
    host::Text& caption = screen.label(b, std::string(l.label), 40, kWhite);
    if (l.handler == "English_Lang") {
      select.English_T = &caption;
    } else if (l.handler == "Japanese_Lang") {
      select.Japanese_T = &caption;
    }
  }

  // The picture menu: a big card for each activity, the keyboards and songs above, drums, lessons and the
  // book below; the last place of the lower row is kept free for one more card. The parents' controls in
  // the top right corner.
  NavStyle style{
      .size = kMenuCard,
      .positions = {},
      .parent_controls = host::Vec2{kCanvasHalfWidth - kEdgeGap - kParentControlsWidth / 2, kNavRowY},
      .card = "Panel"};
  const std::vector<float> columns = row_centred(5, kMenuCard + kMenuGap);
  for (const float x : columns) {
    style.positions.push_back({x, kMenuTopRowY});
  }
  for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
    style.positions.push_back({columns[i], kMenuTopRowY - kMenuCard - kMenuGap});
  }
  add_navigation(screen, scene_table::kTitle, style);
  add_sticker_shelf(screen, {700, -150});
}

}  // namespace design::scenes
