/*
 * Switches a screen between Japanese and English in place and turns a do-re-mi panel on and off.
 * The language is the New_Lang of the live SceneMove: the start methods read it to choose a
 * picture, and the switches write it only as their last step. Both panel buttons use one toggle
 * helper but keep the on/off value in different places: DoremiBut in its own field, DoemiOnBut in
 * SceneMove's Panel_On, from which its start restores the panel.
 */
#include "songs/label_language.h"

#include <string>

#include "host/world.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"
#include "songs/button_pictures.h"
#include "songs/song_titles.h"

namespace {

using button_pictures::flip;
using button_pictures::show;

// Shows the picture of the display language: `english` for English, `japanese` for Japanese,
// nothing for any other value.
void show_by_language(host::Object object, const host::PictureRef& english,
                      const host::PictureRef& japanese) {
  const host::World* world = object.world();
  const SceneMove* state = world != nullptr ? SceneMove::live(*world) : nullptr;
  if (state == nullptr) {
    return;
  }
  if (state->New_Lang == lang::kEnglish) {
    show(object, english);
  } else if (state->New_Lang == lang::kJapanese) {
    show(object, japanese);
  }
}

// Shows or hides the do-re-mi panel against its on/off value (0 or 1) and turns the value over;
// false, changing nothing, for any other value or a missing panel.
bool toggle_panel(host::Object panel, std::int32_t& on) {
  if ((on != 0 && on != 1) || !panel) {
    return false;
  }
  // With 1 the panel is hidden and the value becomes 0; the next call shows it and brings back 1.
  const bool show_it = on == 0;
  panel.set_active(show_it);
  on = show_it ? 1 : 0;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- DoremiBut

void DoremiBut::start() { show_by_language(object(), English, Japanise); }

void DoremiBut::changeSprite() { flip(object(), chFlg, spriteMae, spriteAto); }

void DoremiBut::ActiveDoremiPanel() {
  if (toggle_panel(DoremiPanel, DoremiPanelOn)) {
    changeSprite();
  }
}

void DoremiBut::TLanguChange() {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  if (state->New_Lang == lang::kEnglish) {
    // Picture first, language second: a button without an image keeps the old language, so the two
    // stay in agreement.
    if (show(object(), Japanise)) {
      state->New_Lang = lang::kJapanese;
    }
  } else if (state->New_Lang == lang::kJapanese) {
    if (show(object(), English)) {
      state->New_Lang = lang::kEnglish;
    }
  }
}

void DoremiBut::LanguChange() { switch_language(Instrument::Piano); }
void DoremiBut::LanguChange2() { switch_language(Instrument::ElectronicPiano); }
void DoremiBut::LanguChange3() { switch_language(Instrument::PipeOrgan); }
void DoremiBut::LanguChange4() { switch_language(Instrument::GrandPiano); }

void DoremiBut::switch_language(Instrument instrument) {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  const bool to_english = state->New_Lang == lang::kJapanese;
  if (!to_english && state->New_Lang != lang::kEnglish) {
    return;
  }
  // Each step needs its target; a missing one ends the switch there, and the language changes
  // only once every step has been done.
  if (!show(object(), to_english ? English : Japanise)) {
    return;
  }
  host::Text* name = SoundText.get();
  if (name == nullptr) {
    return;
  }
  const InstrumentName& names = instrument_name(instrument);
  name->text = std::string(to_english ? names.english : names.japanese);
  // Fails only for a missing title display; a title absent from the table counts as done and the
  // switch goes on.
  if (!translate_title(to_english)) {
    return;
  }
  if (state->Panel_On == 1) {
    AnaterObject = world().find_by_tag("DoremiMoji");
    // The letters take the other language's picture of this button's pair.
    if (!show(AnaterObject, to_english ? MojiJ : MojiE)) {
      return;
    }
  }
  // Steps done before an early return stay done, but the language is then still the old one, so
  // the next press runs the same direction again from the top.
  state->New_Lang = to_english ? lang::kEnglish : lang::kJapanese;
}

void DoremiBut::MTC01() { translate_title(true); }
void DoremiBut::MTC02() { translate_title(false); }

bool DoremiBut::translate_title(bool to_english) {
  host::Text* title = BgmText.get();
  if (title == nullptr) {
    return false;
  }
  world().log("DoremiBut: title \"" + title->text + "\"");
  if (to_english) {
    // Only an exact match is replaced, so a title that is already English stays as it is.
    if (const SongTitle* t = find_japanese_title(title->text)) {
      title->text = std::string(t->english);
    }
  } else if (const SongTitle* t = find_english_title(title->text)) {
    title->text = std::string(t->japanese);
  }
  return true;
}

// ---------------------------------------------------------------- DoemiOnBut

void DoemiOnBut::start() {
  const SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  const bool has_texts = state->New_Lang == lang::kEnglish || state->New_Lang == lang::kJapanese;
  if (has_texts && state->Panel_On == 1) {
    AnaterObject = world().find_by_tag("DoremiMoji");
    // Letters without an image end the start here, before the panel is shown or hidden.
    if (!show(AnaterObject, state->New_Lang == lang::kEnglish ? MojiE : MojiJ)) {
      return;
    }
  }
  if (!DoremiPanel) {
    return;
  }
  if (state->Panel_On == 1) {
    DoremiPanel.set_active(true);
  } else if (state->Panel_On == 0) {
    DoremiPanel.set_active(false);
  }
}

void DoemiOnBut::changeSprite() { flip(object(), chFlg, spriteMae, spriteAto); }

void DoemiOnBut::ActiveDoremiPanel() {
  SceneMove* state = SceneMove::live(world());
  // Panel_On is passed by reference, so the toggle writes straight into the state that start
  // reads.
  if (state != nullptr && toggle_panel(DoremiPanel, state->Panel_On)) {
    changeSprite();
  }
}

// ---------------------------------------------------------------- DoreButEazy

void DoreButEazy::start() { show_by_language(object(), MojiE, MojiJ); }
