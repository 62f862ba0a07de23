/*
 * Each title picks its text once, at start, from the shared name table by the display language; a
 * later language change does not reach it.
 */
#include "keyboard/instrument_titles.h"

#include <string>

#include "shell/lang_select.h"
#include "shell/scene_move.h"

template <class Derived, Instrument kWhich>
void InstrumentTitle<Derived, kWhich>::start() {
  // Without live state or a text to write to, the title stays as it is.
  const SceneMove* state = SceneMove::live(this->world());
  host::Text* text = SoundText.get();
  if (state == nullptr || text == nullptr) {
    return;
  }
  // Codes without texts of their own keep the designer's title.
  if (state->New_Lang == lang::kJapanese) {
    text->text = std::string(instrument_name(kWhich).japanese);
  } else if (state->New_Lang == lang::kEnglish) {
    text->text = std::string(instrument_name(kWhich).english);
  }
}

// The header declares these four extern, so a new title needs a matching line here to link.
template class InstrumentTitle<Gakki, Instrument::Piano>;
template class InstrumentTitle<Gakki2, Instrument::PipeOrgan>;
template class InstrumentTitle<Gakki3, Instrument::ElectronicPiano>;
template class InstrumentTitle<Gakki4, Instrument::GrandPiano>;
