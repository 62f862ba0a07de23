// The song buttons: a press plays a song, and the button stays lit while it plays.
#pragma once

#include <cstdint>
#include <string>

#include "host/audio_source.h"
#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"
#include "songs/omotya_s.h"

// The main song button: plays its catalogue track through the song player (which shows the title)
// and flips between its idle and on pictures. The player flips it back when the track ends.
class MusicButton03 : public host::Behaviour<MusicButton03> {
 public:
  host::Ref<host::AudioSource> audioSourceMae;
  host::Ref<host::AudioSource> audioSourceAto;
  host::PictureRef BgmMae;
  host::PictureRef BgmAto;
  host::Ref<host::Image> BgmBt;
  host::PictureRef spriteMae;
  host::PictureRef spriteAto;
  host::Object buttonobject;
  bool chFlg = false;
  std::int32_t j = 0;
  std::string Mname = OmotyaS::kNoSong;
  host::Ref<OmotyaS> anotherScript;
  OmotyaS::NoteBgm BgmName = OmotyaS::NoteBgm::BgmA01;

  // Press: start, switch to, or stop this button's track.
  void NewMm();
  // Plays (or stops) this button's track on the live song player; touches no picture.
  void BgmTauch();
  // Flips the button's own picture between idle and on.
  void changeSprite();
};

// A song button that plays the preset of its own audio source. Pressing it repeatedly walks the
// song player's OnajiM through 0, 1, 2: start, no change, restart, stop, start, stop, ...
class MusicButton : public host::Behaviour<MusicButton> {
 public:
  host::Ref<host::AudioSource> audioSourceMae;
  host::Ref<host::AudioSource> audioSourceAto;
  host::PictureRef BgmMae;
  host::PictureRef BgmAto;
  host::Ref<host::Image> BgmBt;
  std::string Mname = OmotyaS::kNoSong;
  host::Ref<OmotyaS> anotherScript;
  std::int32_t OnajiM = 0;

  void MM();
};

// A song button that plays the preset of its own audio source and toggles on and off, keeping its
// on flag in the song player's MusicOn.
class MusicButton02 : public host::Behaviour<MusicButton02> {
 public:
  host::Ref<host::AudioSource> audioSourceMae;
  host::Ref<host::AudioSource> audioSourceAto;
  host::PictureRef BgmMae;
  host::PictureRef BgmAto;
  host::Ref<host::Image> BgmBt;
  std::string Mname = OmotyaS::kNoSong;
  host::Ref<OmotyaS> anotherScript;

  void MM3();
  // Looks the song player up and records it; changes nothing else.
  void MM2();
};
