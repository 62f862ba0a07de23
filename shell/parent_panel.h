#pragma once

#include <array>

#include "host/component.h"
#include "host/picture.h"
#include "host/ui.h"

// The parents' panel, reached by a held button: the volume cap in four steps, and a button that closes it.
class ParentPanel : public host::Behaviour<ParentPanel> {
 public:
  std::array<host::Ref<host::Image>, 4> steps;  // one button per cap, loudest first
  host::PictureRef chosen;                      // the picture of the step in force
  host::PictureRef other;

  void Volume100();
  void Volume70();
  void Volume50();
  void Volume35();
  void Close();

 protected:
  void update() override;

 private:
  void choose(int step);
};
