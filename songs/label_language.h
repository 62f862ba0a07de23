// The language button of an instrument screen: its labels and do-re-mi letters in Japanese or English.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"
#include "keyboard/instrument_titles.h"
#include "shell/carried_toggle.h"

// The language toggle of an instrument screen: switches the toggle's picture, the instrument name,
// the song title and the do-re-mi letters between Japanese and English in place; also a do-re-mi
// panel toggle with its own on/off value, which scene navigation carries with Lang.
class DoremiBut : public host::Behaviour<DoremiBut>, public CarriedToggle {
 public:
  host::Object DoremiPanel;
  std::int32_t DoremiPanelOn = 1;
  bool chFlg = true;
  host::PictureRef spriteMae;
  host::PictureRef spriteAto;
  host::PictureRef Japanise;
  host::PictureRef English;
  host::PictureRef Espa;
  host::PictureRef French;
  host::PictureRef Spanish;
  host::PictureRef Chinese;
  host::PictureRef Korean;
  host::PictureRef Russian;
  std::int32_t Lang = 1;
  host::Ref<host::Text> SoundText;
  host::Ref<host::Text> BgmText;
  host::Object AnaterObject;
  host::PictureRef MojiJ;
  host::PictureRef MojiE;

  void changeSprite();
  void ActiveDoremiPanel();
  // Switches the language and the toggle's picture only.
  void TLanguChange();
  // The language switch of the piano, electronic piano, pipe organ and grand piano screens.
  void LanguChange();
  void LanguChange2();
  void LanguChange3();
  void LanguChange4();
  // Translates the song title in place: Japanese to English, English to Japanese.
  void MTC01();
  void MTC02();

 protected:
  void start() override;

 private:
  void switch_language(Instrument instrument);
  // False when there is no title display to translate.
  bool translate_title(bool to_english);
  std::int32_t& carried_lang() override { return Lang; }
  std::int32_t& carried_panel_on() override { return DoremiPanelOn; }
};

// The do-re-mi panel button whose on/off value is the app state's Panel_On, so the panel keeps its
// state from scene to scene.
class DoemiOnBut : public host::Behaviour<DoemiOnBut> {
 public:
  host::Object DoremiPanel;
  std::int32_t DoremiPanelOn = 1;
  bool chFlg = true;
  host::PictureRef spriteMae;
  host::PictureRef spriteAto;
  host::PictureRef MojiJ;
  host::PictureRef MojiE;
  std::int32_t Lang = 1;
  host::Object SoundTitle;
  host::Object AnaterObject;
  std::int32_t Lang_kakunou = 0;
  std::int32_t DoremiPanelOn_K = 0;

  void changeSprite();
  void ActiveDoremiPanel();

 protected:
  void start() override;
};

// A button that shows its Japanese or English picture by the display language.
class DoreButEazy : public host::Behaviour<DoreButEazy> {
 public:
  host::PictureRef MojiJ;
  host::PictureRef MojiE;

 protected:
  void start() override;
};

// Marks a do-re-mi panel in the scene design; no behaviour of its own.
class DoremiP : public host::Behaviour<DoremiP> {};
