/*
 * Draws the record and play button pictures and hands them out by name. One list pairs each name
 * with a function that draws its canvas; the picture cache and the list of names are both made
 * from it, on first use, so a picture added there is found under its name and listed as well.
 */
#include "design/art/take_buttons.h"

#include "design/art/canvas.h"
#include "design/art/drawn_pictures.h"
#include "design/art/kit.h"

namespace design {

namespace {

const Rgba kRecordRed = rgb(0xE53935);
const Rgba kPlayGreen = rgb(0x2EAA4A);

enum class Icon { Dot, Triangle, Square };

// The record and play buttons: the toy's round button with a mark drawn on it.
Canvas take_button(Rgba col, bool on, Icon icon) {
  return art::round_button(col, on, [col, icon](Canvas& c, P o, float u, bool pressed) {
    // A pressed face is already filled with the button's colour, so the mark turns white to stand
    // out from it.
    const Rgba mark = pressed ? art::kWhite : col;
    Shape s;
    switch (icon) {
      case Icon::Dot:
        s = circle(o, u * 0.78F);
        break;
      case Icon::Triangle:  // centred by its area, so it looks centred in the disc
        // The corners' mean x is (-0.5 - 0.5 + 0.82) / 3 = -0.06 u, close to the disc's centre;
        // the middle of its width lies at +0.16 u.
        s = grow(triangle({o.x - u * 0.5F, o.y - u * 0.78F}, {o.x - u * 0.5F, o.y + u * 0.78F},
                          {o.x + u * 0.82F, o.y}),
                 -2);
        break;
      case Icon::Square:
        s = round_rect(o.x - u * 0.6F, o.y - u * 0.6F, o.x + u * 0.6F, o.y + u * 0.6F, u * 0.16F);
        break;
    }
    c.shadow(s, {0, -2}, 3, with_alpha(art::kInk, 0.3F));
    c.fill(s, pressed ? solid(mark)
                      : linear({0, o.y + u}, shade(mark, 0.25F), {0, o.y - u}, shade(mark, -0.1F)));
    c.outline(s, 2.5F, art::kInk);
  });
}

const std::vector<DrawnPicture>& entries() {
  static const std::vector<DrawnPicture> list{
      {"TakeRecMae", [] { return take_button(kRecordRed, false, Icon::Dot); }},
      {"TakeRecAto", [] { return take_button(kRecordRed, true, Icon::Square); }},
      {"TakePlayMae", [] { return take_button(kPlayGreen, false, Icon::Triangle); }},
      {"TakePlayAto", [] { return take_button(kPlayGreen, true, Icon::Square); }},
  };
  return list;
}

}  // namespace

host::PictureRef take_button_picture(std::string_view name) {
  static DrawnPictureCache cache(entries());
  return cache.get(name);
}

const std::vector<std::string>& take_button_picture_names() {
  static const std::vector<std::string> names = names_of(entries());
  return names;
}

}  // namespace design
