// The star lesson menu: picks the song of a star lesson.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/ui.h"

// The star-lesson screen's lesson menu: the menu button opens and closes the menu, its two song
// buttons close it and start a star lesson. A song button with StaerCount above 0 is used once.
class ButtonL : public host::Behaviour<ButtonL> {
 public:
  host::Object spareobject;
  std::int32_t StaerCount = 0;  // above 0: a one-time button
  std::int32_t PanelA = 1;      // copy of the spawner's menu-open flag
  host::Object menuLessonAPanel;
  host::Object omedeP;
  host::Ref<host::Text> title;

  void ActiveMenu();
  void ButtonB01Down();
  void ButtonB02Down();

 private:
  void start_star_lesson(std::int32_t value);
};
