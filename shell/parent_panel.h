// The parents' panel: the volume cap, the play-time limit, MIDI keyboards and song files.
#pragma once

#include <array>

#include "host/component.h"
#include "host/picture.h"
#include "host/ui.h"

// The parents' panel, reached by a held button: the volume cap in six steps, the play-time limit in four, a
// button that asks the front end for MIDI keyboards (with a line saying where they stand), one that asks it
// for a song file (with the import's line), and a button that closes it.
class ParentPanel : public host::Behaviour<ParentPanel> {
 public:
  std::array<host::Ref<host::Image>, 6> steps;   // one button per cap, loudest first
  std::array<host::Ref<host::Image>, 4> limits;  // one button per limit: 10, 20, 30 minutes, none
  host::PictureRef chosen;                       // the picture of the step in force
  host::PictureRef other;
  host::Ref<host::Text> midi_line;  // where MIDI input stands, once a parent asked for it
  host::Ref<host::Text> song_line;  // what came of the last song file

  void Volume100();
  void Volume70();
  void Volume50();
  void Volume35();
  void Volume20();
  void Volume10();
  void Time10();
  void Time20();
  void Time30();
  void TimeOff();
  void Midi();
  void AddSong();
  void Close();

 protected:
  void update() override;

 private:
  void choose(int step);
  void choose_limit(int step);
};
