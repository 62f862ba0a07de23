// The four free-play keyboard screens. One builder; what sets the screens apart is the table below.
//
// Layout (canvas units): the 23 keys fill the lower half (y -490 … -50); the do-re-mi letters lie on the
// white keys' lower ends. Nine big buttons besides the keys: the top row holds the language toggle, the
// do-re-mi button, the instrument's title, the parents' two controls and the way home; the row just above
// the keys holds the effect tray's button, the record and play buttons of a child's own tune and the tune
// shelf. The effect buttons (and the auto-play button on the screen that has it) lie on the tray's board,
// which opens over the band between the two rows; the stars of a star lesson hang in that band too
// (y 300 over keys G2 … A3). The congratulation card shows at the right above the keys, clear of the
// buttons.

#include <array>

#include "design/art/take_buttons.h"
#include "design/scenes/button_tray.h"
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

// The two rows of big buttons.
constexpr float kPitch = kBigButton + kButtonGap;
constexpr float kTopY = kBigTopRowY;
constexpr float kLowY = keys::kTop + 24 + kBigButton / 2;  // a finger's gap above the keys
// The band between them, where the effect tray's board and the tune shelf's row open.
constexpr float kBandY = ((kLowY + kBigButton / 2) + (kTopY - kBigButton / 2)) / 2;
constexpr float kBandLeft = -kCanvasHalfWidth + kEdgeGap;
// The centre x of slot `i` of a row, from the left edge.
constexpr float slot_x(int i) {
  return -kCanvasHalfWidth + kEdgeGap + kBigButton / 2 + static_cast<float>(i) * kPitch;
}
// The low row, from the left.
enum LowSlot { kTraySlot = 0, kRecordSlot, kPlaySlot, kShelfSlot };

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

// The tray: its button in the low row and its board, closed, over the band; `count` buttons fit the board.
ButtonTray& add_effect_tray(Screen& screen, int count) {
  // No effect (kind 0) is what a fresh spawner throws: the tray shows that choice to begin with.
  host::Object button =
      screen.image({.name = "EffectTray",
                    .rect = {.position = {slot_x(kTraySlot), kLowY}, .size = {kBigButton, kBigButton}},
                    .picture = std::string(kEffectButtons[0].pictures) + "Ato"});
  const float width = static_cast<float>(count) * kPitch + kButtonGap;
  host::Object board = screen.image(
      {.name = "EffectTrayBoard",
       .rect = {.position = {kBandLeft + width / 2, kBandY}, .size = {width, kBigButton + 2 * kButtonGap}},
       .picture = "Panel",
       .type = host::ImageType::Sliced,
       .active = false});
  auto& tray = button.add<ButtonTray>();
  tray.button = button;
  tray.board = board;
  screen.wire(button, &tray, &ButtonTray::Toggle);
  // A press on the board between the buttons closes it, so nothing under it is pressed by mistake.
  screen.wire(board, &tray, &ButtonTray::Toggle);
  return tray;
}

// Place `i` of the tray's board, in the board's own units.
host::Vec2 on_board(const ButtonTray& tray, int i) {
  const host::LayoutRect* r = tray.board.get<host::LayoutRect>();
  const float left = -r->size.x / 2;
  return {left + kButtonGap + kBigButton / 2 + static_cast<float>(i) * kPitch, 0};
}

// A button on the tray closes it once its own handlers acted; `shows`: the tray then shows its picture.
void close_after(Screen& screen, ButtonTray& tray, host::Object o, bool shows = true) {
  auto& choice = o.add<TrayChoice>();
  choice.tray = &tray;
  choice.shows = shows;
  screen.wire(o, &choice, &TrayChoice::Chosen);
}

void add_effect_buttons(Screen& screen, ButtonTray& tray) {
  for (std::size_t i = 0; i < kEffectButtons.size(); ++i) {
    const EffectButton& b = kEffectButtons[i];
    const std::string mae = std::string(b.pictures) + "Mae";
    const std::string ato = std::string(b.pictures) + "Ato";
    // No effect (kind 0) is what a fresh spawner throws, so "ButtonA00" starts on; a toggle flips it off.
    const bool starts_on = i == 0;
    host::Object o = screen.image(
        {.name = std::string(b.name),
         .rect = {.position = on_board(tray, static_cast<int>(i)), .size = {kBigButton, kBigButton}},
         .picture = starts_on ? ato : mae},
        tray.board);
    auto& button = o.add<ButtonA>();
    button.spriteMae = Screen::picture(starts_on ? ato : mae);
    button.spriteAto = Screen::picture(starts_on ? mae : ato);
    screen.wire(o, &button, b.handler);
    close_after(screen, tray, o);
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

  host::Object o = screen.image({.name = "ActiveDoremiPanel",
                                 .rect = {.position = {slot_x(1), kTopY}, .size = {kBigButton, kBigButton}},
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

// The record and play buttons of a child's own tune, on the note player's voice, and the tune shelf.
TakeShelf& add_take_buttons(Screen& screen, std::string_view voice) {
  auto button = [&](std::string name, int slot, std::string_view picture) {
    host::Object o =
        screen.image({.name = std::move(name),
                      .rect = {.position = {slot_x(slot), kLowY}, .size = {kBigButton, kBigButton}}});
    o.get<host::Image>()->picture = take_button_picture(picture);
    return o;
  };
  auto& recorder = screen.world().create(screen.unique_name("TuneRecorder")).add<TuneRecorder>();
  recorder.voice = std::string(voice);
  recorder.record_idle = take_button_picture("TakeRecMae");
  recorder.record_on = take_button_picture("TakeRecAto");
  recorder.play_idle = take_button_picture("TakePlayMae");
  recorder.play_on = take_button_picture("TakePlayAto");
  recorder.record_button = button("TakeRecord", kRecordSlot, "TakeRecMae");
  recorder.play_button = button("TakePlay", kPlaySlot, "TakePlayMae");
  screen.wire(recorder.record_button, &recorder, &TuneRecorder::toggle_recording);
  screen.wire(recorder.play_button, &recorder, &TuneRecorder::toggle_playback);
  return add_take_shelf(
      screen, recorder,
      {.button = {slot_x(kShelfSlot), kLowY}, .button_size = kBigButton, .row_left = {kBandLeft, kBandY}});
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
  const float title_left = slot_x(2) - kBigButton / 2;
  const float title_width = navigation_left(scene, home_at_top_right()) - kButtonGap - title_left;
  const float title_x = title_left + title_width / 2;
  host::Text& instrument =
      screen.text({.name = "SoundText",
                   .rect = {.position = {title_x, kTopY + 30}, .size = {title_width, 80}},
                   .text = std::string(instrument_name(v->instrument).english),
                   .color = kInk,
                   .font_size = 52});
  add_title_component(instrument.object(), v->instrument, instrument);
  host::Text& song = screen.text({.name = "BgmText",
                                  .rect = {.position = {title_x, kTopY - 45}, .size = {title_width, 50}},
                                  .font_size = 30});

  DoremiBut& toggle =
      add_language_toggle(screen, "Lang", {.position = {slot_x(0), kTopY}, .size = {kBigButton, kBigButton}},
                          language_switch(v->instrument));
  toggle.DoremiPanel = doremi_panel;
  toggle.SoundText = &instrument;
  toggle.BgmText = &song;
  give_letters_of_the_language_switched_to(toggle);

  TakeShelf& shelf = add_take_buttons(screen, v->voice);

  const int on_tray = static_cast<int>(kEffectButtons.size()) + (v->auto_play ? 1 : 0);
  ButtonTray& tray = add_effect_tray(screen, on_tray);
  tray.shelf = &shelf;
  add_effect_buttons(screen, tray);
  if (v->auto_play) {
    host::Object o =
        screen.image({.name = "Aoto_kira",
                      .rect = {.position = on_board(tray, on_tray - 1), .size = {kBigButton, kBigButton}},
                      .picture = "BtnAutoMae"},
                     tray.board);
    auto& phrase = o.add<AOTO_BGM>();
    phrase.C3 = SoundManager::Note::C3;
    phrase.G3 = SoundManager::Note::G3;
    phrase.A3 = SoundManager::Note::A3;
    phrase.F3 = SoundManager::Note::F3;
    phrase.E3 = SoundManager::Note::E3;
    phrase.D3 = SoundManager::Note::D3;
    screen.wire(o, &phrase, &AOTO_BGM::Aoto_kira);
    close_after(screen, tray, o, false);  // a tune that plays once, not a choice that stays
  }

  const host::Object panel =
      add_congratulation(screen, {.position = kCornerCongratulationAt, .size = kCornerCongratulationSize});
  add_star_lesson(screen, panel);
  add_navigation(screen, scene, home_at_top_right());
}

std::vector<std::string> keyboard_clips(std::string_view scene) {
  const KeyboardVariant* v = find_variant(scene);
  if (v == nullptr) {
    return {};
  }
  return note_player_and_congratulation_clips(v->voice);
}

}  // namespace design::scenes
