/*
 * Chooses the label's text from the live SceneMove's New_Lang, read just in start; without that
 * state or a Text on this object, nothing changes.
 */
#include "design/scenes/language_text.h"

#include "host/ui.h"
#include "host/world.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"

namespace design {

void LanguageText::start() {
  const SceneMove* state = SceneMove::live(world());
  auto* text = object().get<host::Text>();
  if (state == nullptr || text == nullptr) {
    return;
  }
  if (state->New_Lang == lang::kEnglish) {
    text->text = english;
  } else if (state->New_Lang == lang::kJapanese) {
    text->text = japanese;
  }
}

}  // namespace design
