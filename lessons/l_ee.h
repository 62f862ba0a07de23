// The easy-lesson pad: any touch plays the song's next note.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "host/component.h"
#include "host/picture.h"
#include "keyboard/sound_manager.h"

// The easy-mode touch area: any touch plays the note the lesson expects on its key, the release
// lights the next key red, and the end of the song brings the congratulation panel and jingle.
class LEe : public host::Behaviour<LEe> {
 public:
  SoundManager::Note SeName = SoundManager::Note::G2;
  host::PictureRef G2Down;
  host::PictureRef A2Down;
  host::PictureRef B2Down;
  host::PictureRef C3Down;
  host::PictureRef D3Down;
  host::PictureRef E3Down;
  host::PictureRef G2SDown;
  host::PictureRef F4Down;
  host::PictureRef G2Up;
  host::PictureRef A2Up;
  host::PictureRef B2Up;
  host::PictureRef C3Up;
  host::PictureRef D3Up;
  host::PictureRef E3Up;
  host::PictureRef G2SUp;
  host::PictureRef F4Up;
  host::PictureRef red_key;  // a key lifted at step 1 of a newly chosen song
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
  std::string L_Key = "nai";  // the expected key tag, or "nai"

 private:
  host::Object spareobject;
  host::Object keyobject_L;    // the key pressed or lit last
  host::Object panelobject_O;  // the panel found at the end of the song

 public:
  std::string Atari_Key = "nai";
  host::Object omedeP;  // the congratulation panel (set by the screen design)

  void eazyTauchL01();
  void eazyTauchL01UP();

 private:
  // What one finger on the touch area pressed, and at which point of which lesson.
  struct Touch {
    host::Object key;  // empty once it was lifted for this finger
    std::string tag;
    std::int32_t step = 0;
    std::int32_t l_no = 0;
    std::int32_t mode = 0;
    bool current = true;  // the latest touch, whose release moves the lesson on
  };
  std::map<int, Touch> touches_;  // by pointer

  void play_expected_key();
  void finish_step();
  bool is_current(const Touch& touch) const;
  void lift(Touch& touch);
  void end_of_song();
};
