// Leftover markers of the lesson screens; they do nothing.
#pragma once

#include <cstdint>

#include "host/component.h"

// A leftover button holder of the lesson screen: its fields are kept for the screen design, and
// its handler does nothing.
class ButtonScript : public host::Behaviour<ButtonScript> {
 public:
  std::int32_t BulletType = 0;
  host::Object ButtonA00;
  host::Object ButtonA01;
  host::Object ButtonA02;
  host::Object ButtonA03;

  void changeButtonA() {}
};

// Marks the star-lesson screen's lesson object; it has no behaviour of its own.
class Lesson01 : public host::Behaviour<Lesson01> {};
