// The moving car on the title: drives across and comes back in another lane.
#pragma once

#include <cstdint>

#include "host/component.h"

// The scrolling car: drives along its own x axis at R_speed and, once its world x reaches R_endPosition,
// restarts at x = -36 in one of four random lanes and sends "OnScrollEND" to its own object.
class R_Car_SC : public host::Behaviour<R_Car_SC> {
 public:
  float R_speed = 1.0F;
  float R_startPosition = 0.0F;  // kept for the screen design; the restart x is fixed
  float R_endPosition = 0.0F;
  float R_Y = 0.0F;

  static constexpr float kRestartX = -36.0F;

 protected:
  void update() override;

 private:
  void ScrollEND();
};

// A frame counter that counts from 1 up to 80 and stays there.
class StarE01 : public host::Behaviour<StarE01> {
 public:
  std::int32_t ax = 0;

 protected:
  void start() override { ax = 1; }
  void update() override {
    if (ax < 80) {
      ++ax;
    }
  }
};

// Markers for the screen design; no behaviour of their own.
class R_C_SC : public host::Behaviour<R_C_SC> {
 protected:
  void start() override {}
  void update() override {}
};

class PH : public host::Behaviour<PH> {};
