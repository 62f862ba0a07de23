// The auto-play button: the opening of a song plays by itself on the keys.
#pragma once

#include "host/audio_source.h"
#include "host/component.h"
#include "keyboard/sound_manager.h"

// Plays the opening phrase of the first song through the note player, as if the keys pressed
// themselves. Each press starts an independent run; runs end with the component.
class AOTO_BGM : public host::Behaviour<AOTO_BGM> {
 public:
  SoundManager::Note C3{};
  SoundManager::Note G3{};
  SoundManager::Note A3{};
  SoundManager::Note F3{};
  SoundManager::Note E3{};
  SoundManager::Note D3{};

  void Aoto_kira();
};

// Plays the preset sound of its own object's audio source from the start.
class ThisM : public host::Behaviour<ThisM> {
 public:
  host::Ref<host::AudioSource> audioSourceDR;

  void TM();
};
