#pragma once

// The language toggle of a screen: the button that switches the labels between Japanese and English. One
// helper builds it for every screen, so the pictures and the wiring are written once.

#include <string_view>

#include "design/toolkit.h"
#include "songs/label_language.h"

namespace design::scenes {

// The toggle's button, tagged `tag` ("Lang" on the instrument and song screens, "TitleLangBut" on the
// title), showing the English picture until it starts, with its language and do-re-mi pictures; a press
// calls `press`, and the child lock holds it. The screen sets the rest (panel, titles) on what it returns.
DoremiBut& add_language_toggle(Screen& screen, std::string_view tag, const RectDef& rect,
                               void (DoremiBut::*press)());

// The do-re-mi letters' pictures of a toggle that switches them. The switch shows its MojiJ when going to
// English and its MojiE when going to Japanese (each named for the language it leaves), so each holds the
// other language's letters: the letters then read in the language the switch goes to.
void give_letters_of_the_language_switched_to(DoremiBut& toggle);

}  // namespace design::scenes
