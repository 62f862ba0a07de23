#pragma once

#include <array>

#include "host/component.h"
#include "host/picture.h"
#include "host/ui.h"

// The parents' panel, reached by a held button: the volume cap in six steps, the play-time limit in four,
// and a button that closes it.
class ParentPanel : public host::Behaviour<ParentPanel> {
 public:
  std::array<host::Ref<host::Image>, 6> steps;   // one button per cap, loudest first
  std::array<host::Ref<host::Image>, 4> limits;  // one button per limit: 10, 20, 30 minutes, none
  host::PictureRef chosen;                       // the picture of the step in force
  host::PictureRef other;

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
  void Close();

 protected:
  void update() override;

 private:
  void choose(int step);
  void choose_limit(int step);
};
