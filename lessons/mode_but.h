// The key lesson's mode and song buttons: pick easy or normal and a song, and light its first key.
#pragma once

#include "host/component.h"
#include "host/picture.h"
#include "host/ui.h"

// The lesson screen's mode and song buttons: write the lesson into the app state, show the mode
// and the song title, reset the keys and light the song's first key. The panel references are
// set by the screen design, so they are public although no other component uses them.
class ModeBut : public host::Behaviour<ModeBut> {
 public:
  host::Object eazyP;  // the song-choice panel
  host::Ref<host::Text> MLTmode;
  host::Ref<host::Text> MLText;

 private:
  host::Object keyobject_L;   // the key looked up last
  host::Object textobject_T;  // unused

 public:
  host::PictureRef red_key;
  host::PictureRef G2Up;
  host::PictureRef A2Up;
  host::PictureRef B2Up;
  host::PictureRef C3Up;
  host::PictureRef D3Up;
  host::PictureRef E3Up;
  host::PictureRef G2SUp;
  host::PictureRef F4Up;
  host::Ref<host::Text> MLT01;
  host::Ref<host::Text> MLT02;
  host::Ref<host::Text> MLT03;
  host::Ref<host::Text> MLT04;
  host::Ref<host::Text> MLT05;
  host::Ref<host::Text> MLT06;
  host::Ref<host::Text> MLT07;
  host::Ref<host::Text> MLT08;
  host::Object omedeP;    // the congratulation panel
  host::Object eazytach;  // the easy-mode touch area

  void easyLbutdoun();
  void nomalLbutdoun();
  void kirakira();
  void happy();
  void jin();
  void donnguri();
  void Chou();
  void kaeru();
  void rondon();
  void koburo();
  // Every key back to the released picture of its shape.
  void key_syokika();
  // What a song button does, for lesson `number`: 1..8, or a parent's imported song from
  // ImportedSongs::kFirstLesson on (the "my songs" buttons).
  void choose_song(int number);

 protected:
  void start() override;

 private:
  void choose_mode(int mode, const char* english, const char* japanese);
  bool reset_keys();
};
