// A key of the free-play keyboard: sounds its note and shows itself pressed while held.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/component.h"
#include "host/picture.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/sound_manager.h"

// A free-play key whose pictures come from the named picture resources, chosen by its tag: a press
// sounds the note, throws the key's effect and shows the pressed picture; a release restores it.
class KeyDown : public host::Behaviour<KeyDown> {
 public:
  SoundManager::Note SeName = SoundManager::Note::G2;
  BulleteGenerator::Note BulletName = BulleteGenerator::Note::G2;
  // Shared by all KeyDown keys: the last of C3, D3, E3, F3, G3, A3 pressed ("C2" at the start).
  static inline host::RunLocal<std::string> KeyAtari{"C2"};

  void KeyTauch();
  void KeyUp();
  void Anima();
  // A press played back from a recorded tune: KeyTauch's steps with the note's first sample at the
  // audio clock `clock`, and nothing recorded. Its release is KeyUp.
  void play_back_press(std::uint64_t clock);

 private:
  void press(std::optional<std::uint64_t> clock);

  // Working storage for the loaded pictures, one per key shape.
  host::PictureRef G2Down;
  host::PictureRef A2Down;
  host::PictureRef B2Down;
  host::PictureRef C3Down;
  host::PictureRef D3Down;
  host::PictureRef E3Down;
  host::PictureRef G2SDown;
  host::PictureRef F4Down;
  // The host has no animation controller; kept as a plain component reference, never used.
  host::Ref<host::Component> imageAnim;

  host::PictureRef& shape_slot(int shape);
  int holds_ = 0;  // presses not yet released: two fingers on one key lift it when the last goes
};

// A free-play key whose two pictures (released, pressed) are set by the screen designer.
class KeyDown2 : public host::Behaviour<KeyDown2> {
 public:
  SoundManager::Note SeName = SoundManager::Note::G2;
  BulleteGenerator::Note BulletName = BulleteGenerator::Note::G2;
  // Shared by all KeyDown2 keys, separate from KeyDown's.
  static inline host::RunLocal<std::string> KeyAtari{"C2"};
  host::PictureRef spriteMae;  // released
  host::PictureRef spriteAto;  // pressed
  host::PictureRef red_key;    // not read

  void KeyTauch();
  void KeyUp();
  void Anima();
  // As KeyDown's.
  void play_back_press(std::uint64_t clock);

 private:
  void press(std::optional<std::uint64_t> clock);

  host::Ref<host::Component> imageAnim;
  int holds_ = 0;  // as KeyDown's
};
