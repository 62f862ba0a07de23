// The four free-play keyboard screens. One builder; what sets the screens apart is the table below.
//
// Layout (canvas units): the 23 keys fill the lower half (y -490 … -50); the do-re-mi letters lie on the
// white keys' lower ends; the effect and star-lesson buttons are the row above the keys on the left
// (y 150), the auto-play button and the record and play buttons (bigger than the rest) follow them; the
// language toggle, the do-re-mi button and the instrument title open the top row, the parents' controls
// and the navigation block (two rows at the top right) close it. The congratulation card shows in the
// corner under the block and right of the record and play buttons, clear of the stars (which hang at
// y 300 over keys G2 … A3).

#include <array>

#include "design/art/take_buttons.h"
#include "design/scenes/language_toggle.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/take_shelf_row.h"
#include "host/audio_source.h"
#include "keyboard/instrument_titles.h"
#include "keyboard/key_down.h"
#include "keyboard/tune_recorder.h"
#include "lessons/button_a.h"
#include "lessons/lesson_maneger.h"
#include "shell/scene_move.h"
#include "shell/scene_table.h"
#include "songs/auto_play.h"
#include "songs/label_language.h"

namespace design::scenes {

namespace {

enum class Keys { Named, Designer };  // KeyDown (named pictures by tag) or KeyDown2 (pictures per key)

struct KeyboardVariant {
  std::string_view scene;
  std::string_view voice;  // clip folder of the notes
  Keys keys;
  Instrument instrument;  // the title component and the language switch
  bool auto_play;         // the AOTO_BGM button
};

constexpr std::array<KeyboardVariant, 4> kVariants{{
    {scene_table::kPiano, "piano", Keys::Named, Instrument::Piano, false},
    {scene_table::kElectronicPiano, "epiano", Keys::Designer, Instrument::ElectronicPiano, false},
    {scene_table::kOrgan, "organ", Keys::Designer, Instrument::PipeOrgan, false},
    {scene_table::kGrandPiano, "grand", Keys::Designer, Instrument::GrandPiano, true},
}};

const KeyboardVariant* find_variant(std::string_view scene) {
  for (const auto& v : kVariants) {
    if (v.scene == scene) {
      return &v;
    }
  }
  return nullptr;
}

void add_title_component(host::Object o, Instrument which, host::Text& text) {
  switch (which) {
    case Instrument::Piano:
      o.add<Gakki>().SoundText = &text;
      break;
    case Instrument::PipeOrgan:
      o.add<Gakki2>().SoundText = &text;
      break;
    case Instrument::ElectronicPiano:
      o.add<Gakki3>().SoundText = &text;
      break;
    case Instrument::GrandPiano:
      o.add<Gakki4>().SoundText = &text;
      break;
  }
}

using LanguageSwitch = void (DoremiBut::*)();
LanguageSwitch language_switch(Instrument which) {
  switch (which) {
    case Instrument::Piano:
      return &DoremiBut::LanguChange;
    case Instrument::ElectronicPiano:
      return &DoremiBut::LanguChange2;
    case Instrument::PipeOrgan:
      return &DoremiBut::LanguChange3;
    case Instrument::GrandPiano:
      return &DoremiBut::LanguChange4;
  }
  return &DoremiBut::LanguChange;
}

// The effect-choice buttons: effect kinds 0 … 4, then the two star lessons.
struct EffectButton {
  std::string_view name;
  std::string_view pictures;  // "<pictures>Mae" idle, "<pictures>Ato" on
  void (ButtonA::*handler)();
};
constexpr std::array<EffectButton, 7> kEffectButtons{{
    {"ButtonA00", "ButtonA00", &ButtonA::ButtonA00Down},
    {"ButtonA01", "ButtonA01", &ButtonA::ButtonA01Down},
    {"ButtonA02", "ButtonA02", &ButtonA::ButtonA02Down},
    {"ButtonA03", "ButtonA03", &ButtonA::ButtonA03Down},
    {"ButtonA04", "ButtonA04", &ButtonA::ButtonA04Down},
    {"ButtonB01", "ButtonB01", &ButtonA::ButtonB01Down},
    {"ButtonB02Down", "ButtonB02", &ButtonA::ButtonB02Down},
}};
// The effect buttons and, on the screen that has it, the auto-play button after them.
constexpr int kEffectSlots = static_cast<int>(kEffectButtons.size()) + 1;

void add_effect_buttons(Screen& screen) {
  for (std::size_t i = 0; i < kEffectButtons.size(); ++i) {
    const EffectButton& b = kEffectButtons[i];
    const std::string mae = std::string(b.pictures) + "Mae";
    const std::string ato = std::string(b.pictures) + "Ato";
    // No effect (kind 0) is what a fresh spawner throws, so "ButtonA00" starts on; a toggle flips it off.
    const bool starts_on = i == 0;
    host::Object o = screen.image({.name = std::string(b.name),
                                   .rect = {.position = {left_slot_x(static_cast<int>(i)), kToolRowY},
                                            .size = {kMinButton, kMinButton}},
                                   .picture = starts_on ? ato : mae});
    auto& button = o.add<ButtonA>();
    button.spriteMae = Screen::picture(starts_on ? ato : mae);
    button.spriteAto = Screen::picture(starts_on ? mae : ato);
    screen.wire(o, &button, b.handler);
  }
}

// The do-re-mi button flips its picture rather than setting it, and its first flip shows spriteMae.
// When the panel starts hidden (Panel_On 0 from an earlier screen), the pair is swapped so the first
// press, which shows the panel, shows the "shown" picture.
host::Object add_doremi_panel(Screen& screen, const KeyRowDef& keys) {
  const SceneMove* state = SceneMove::live(screen.world());
  const bool shown = state == nullptr || state->Panel_On != 0;

  host::Object panel =
      screen.group("DoremiPanel", {.position = {0, keys.top - keys.white_height + 60}, .size = {1600, 96}});
  screen.image({.tag = "DoremiMoji", .rect = {.size = {1600, 96}}, .picture = "MojiE", .raycast = false},
               panel);

  host::Object o =
      screen.image({.name = "ActiveDoremiPanel",
                    .rect = {.position = {left_slot_x(1), kNavRowY}, .size = {kNavButton, kNavButton}},
                    .picture = shown ? "DoremiAto" : "DoremiMae"});
  auto& b = o.add<DoemiOnBut>();
  b.DoremiPanel = panel;
  b.spriteMae = Screen::picture(shown ? "DoremiMae" : "DoremiAto");
  b.spriteAto = Screen::picture(shown ? "DoremiAto" : "DoremiMae");
  b.MojiJ = Screen::picture("MojiJ");
  b.MojiE = Screen::picture("MojiE");
  screen.wire(o, &b, &DoemiOnBut::ActiveDoremiPanel);
  return panel;
}

// The record and play buttons of a child's own tune, on the note player's voice.
void add_take_buttons(Screen& screen, std::string_view voice) {
  constexpr float kSize = 140;
  auto button = [&](std::string name, float x, std::string_view picture) {
    host::Object o =
        screen.image({.name = std::move(name), .rect = {.position = {x, kToolRowY}, .size = {kSize, kSize}}});
    o.get<host::Image>()->picture = take_button_picture(picture);
    return o;
  };
  auto& recorder = screen.world().create(screen.unique_name("TuneRecorder")).add<TuneRecorder>();
  recorder.voice = std::string(voice);
  recorder.record_idle = take_button_picture("TakeRecMae");
  recorder.record_on = take_button_picture("TakeRecAto");
  recorder.play_idle = take_button_picture("TakePlayMae");
  recorder.play_on = take_button_picture("TakePlayAto");
  // After the effect buttons and the auto-play button's slot.
  const float first = left_slot_x(kEffectSlots) - kMinButton / 2 + kSize / 2;
  recorder.record_button = button("TakeRecord", first, "TakeRecMae");
  recorder.play_button = button("TakePlay", first + kSize + kButtonGap, "TakePlayMae");
  screen.wire(recorder.record_button, &recorder, &TuneRecorder::toggle_recording);
  screen.wire(recorder.play_button, &recorder, &TuneRecorder::toggle_playback);
  add_take_shelf(screen, recorder);
}

}  // namespace

std::string_view keyboard_scene_of_voice(std::string_view voice) {
  for (const auto& v : kVariants) {
    if (v.voice == voice) {
      return v.scene;
    }
  }
  return kVariants[0].scene;
}

void build_keyboard(Screen& screen, std::string_view scene) {
  const KeyboardVariant* v = find_variant(scene);
  if (v == nullptr) {
    return;
  }
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});

  add_note_player(screen, v->voice);
  add_effects(screen);

  const KeyRowDef keys;
  const KeyRow row = key_row(screen, keys);
  const auto all = all_keys();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const KeyInfo& k = all[i];
    host::Object o = row.keys[i];
    if (v->keys == Keys::Named) {
      auto& key = o.add<KeyDown>();
      key.SeName = k.sound;
      key.BulletName = k.column;
      screen.wire(o, &key, &KeyDown::KeyTauch, &KeyDown::KeyUp);
    } else {
      auto& key = o.add<KeyDown2>();
      key.SeName = k.sound;
      key.BulletName = k.column;
      key.spriteMae = Screen::picture(k.released_picture);
      key.spriteAto = Screen::picture(k.pressed_picture);
      key.red_key = Screen::picture("red_key");
      screen.wire(o, &key, &KeyDown2::KeyTauch, &KeyDown2::KeyUp);
    }
  }
  add_held_marks(screen, row);
  const host::Object doremi_panel = add_doremi_panel(screen, keys);

  // Titles: the instrument (set in the display language at start) and the song title the language
  // switch translates (empty here: no songs play on a keyboard screen).
  // Between the two buttons that open the top row and the parents' controls.
  const float title_left = left_slot_x(2) - kMinButton / 2;
  const float title_width = navigation_left(scene) - kButtonGap - title_left;
  const float title_x = title_left + title_width / 2;
  host::Text& instrument = screen.text({.name = "SoundText",
                                        .rect = {.position = {title_x, kNavRowY}, .size = {title_width, 80}},
                                        .text = std::string(instrument_name(v->instrument).english),
                                        .color = kInk,
                                        .font_size = 52});
  add_title_component(instrument.object(), v->instrument, instrument);
  host::Text& song = screen.text({.name = "BgmText",
                                  .rect = {.position = {title_x, kNavRowY - 70}, .size = {title_width, 50}},
                                  .font_size = 30});

  DoremiBut& toggle = add_language_toggle(
      screen, "Lang", {.position = {left_slot_x(0), kNavRowY}, .size = {kNavButton, kNavButton}},
      language_switch(v->instrument));
  toggle.DoremiPanel = doremi_panel;
  toggle.SoundText = &instrument;
  toggle.BgmText = &song;
  give_letters_of_the_language_switched_to(toggle);

  add_effect_buttons(screen);
  if (v->auto_play) {
    host::Object o = screen.image(
        {.name = "Aoto_kira",
         .rect = {.position = {left_slot_x(kEffectSlots - 1), kToolRowY}, .size = {kMinButton, kMinButton}},
         .picture = "BtnAutoMae"});
    auto& phrase = o.add<AOTO_BGM>();
    phrase.C3 = SoundManager::Note::C3;
    phrase.G3 = SoundManager::Note::G3;
    phrase.A3 = SoundManager::Note::A3;
    phrase.F3 = SoundManager::Note::F3;
    phrase.E3 = SoundManager::Note::E3;
    phrase.D3 = SoundManager::Note::D3;
    screen.wire(o, &phrase, &AOTO_BGM::Aoto_kira);
  }

  add_take_buttons(screen, v->voice);

  const host::Object panel =
      add_congratulation(screen, {.position = kCornerCongratulationAt, .size = kCornerCongratulationSize});
  add_star_lesson(screen, panel);
  add_navigation(screen, scene);
}

std::vector<std::string> keyboard_clips(std::string_view scene) {
  const KeyboardVariant* v = find_variant(scene);
  if (v == nullptr) {
    return {};
  }
  return note_player_and_congratulation_clips(v->voice);
}

}  // namespace design::scenes
