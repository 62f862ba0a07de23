// The effect buttons of the lesson menu: pick the picture effect the keys throw, or a star lesson.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/picture.h"

// One of the lesson menu's radio-style picture buttons: the effect kinds 0..4 and the two star
// lessons. The selection itself is the effect spawner's BulletType; a press selects its own value
// and toggles the previously selected button back.
class ButtonA : public host::Behaviour<ButtonA> {
 public:
  host::PictureRef spriteMae;
  host::PictureRef spriteAto;
  host::Object buttonobject;    // the other button found at the last press
  std::int32_t StaerCount = 0;  // not read
  bool chFlg = false;           // true: spriteAto shown
  std::int32_t j_count = 0;     // not read
  host::Object menuLessonAPanel;

  void changeSprite();
  void ActiveMenu();
  void MenuButtonADown();
  void ButtonA00Down();
  void ButtonA01Down();
  void ButtonA02Down();
  void ButtonA03Down();
  void ButtonA04Down();
  void ButtonB01Down();
  void ButtonB02Down();

 private:
  void select_effect(std::int32_t value);
  void start_star_lesson(std::int32_t value);
  // Toggles the button of effect kind 0..4 ("ButtonA00".."ButtonA04") or 11 ("ButtonB01").
  bool toggle_back(std::int32_t previous);
};
