// A key of the normal lesson: only the key the song needs plays, and the next one lights red.
#pragma once

#include <string>

#include "host/component.h"
#include "host/picture.h"
#include "host/run_local.h"
#include "keyboard/sound_manager.h"

// A key of the normal-mode lesson: only the key the lesson expects sounds and advances the step;
// every release lights the key of the current step red, and after the last note the
// congratulation panel shows.
class KeyDownL2 : public host::Behaviour<KeyDownL2> {
 public:
  SoundManager::Note SeName = SoundManager::Note::G2;
  static inline host::RunLocal<std::string> KeyAtari{"C2"};  // not read
  host::PictureRef spriteMae;                                // released
  host::PictureRef spriteAto;                                // pressed
  host::PictureRef red_key;                                  // not read here

 private:
  host::Object keyobject_L;  // the key lit red last

 public:
  // The key tag all lesson keys expect; "C2" (no key) until a normal lesson starts.
  static inline host::RunLocal<std::string> L_Key{"C2"};
  host::PictureRef G2red;
  host::PictureRef A2red;
  host::PictureRef B2red;
  host::PictureRef C3red;
  host::PictureRef D3red;
  host::PictureRef E3red;
  host::PictureRef G2Sred;
  host::PictureRef F4red;
  host::PictureRef omeImg01;  // omeImg01..04: not read here
  host::PictureRef omeImg02;
  host::PictureRef omeImg03;
  host::PictureRef omeImg04;
  host::Object omedeP;  // the congratulation panel (set by the screen design)

 private:
  host::Object panelobject_O;  // the panel found at the end of the song

 public:
  void KeyTauch();
  void KeyUp();
};
