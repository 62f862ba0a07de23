/*
 * Puts a DoremiBut on a new image button and hands it back for the caller to finish; the member
 * function passed in decides which switch a press runs.
 */
#include "design/scenes/language_toggle.h"

#include <string>

#include "design/scenes/parent_controls.h"

namespace design::scenes {

DoremiBut& add_language_toggle(Screen& screen, std::string_view tag, const RectDef& rect,
                               void (DoremiBut::*press)()) {
  host::Object button = screen.image({.tag = std::string(tag), .rect = rect, .picture = "LangE"});
  auto& toggle = button.add<DoremiBut>();
  toggle.Japanise = Screen::picture("LangJ");
  toggle.English = Screen::picture("LangE");
  toggle.spriteMae = Screen::picture("DoremiMae");
  toggle.spriteAto = Screen::picture("DoremiAto");
  screen.wire(button, &toggle, press);
  mark_held_by_lock(screen, button);
  return toggle;
}

void give_letters_of_the_language_switched_to(DoremiBut& toggle) {
  // Change both lines together: crossing only one would leave the same letters in both fields.
  toggle.MojiJ = Screen::picture("MojiE");
  toggle.MojiE = Screen::picture("MojiJ");
}

}  // namespace design::scenes
