// Rest time: once the play time a parent set is over, the sound fades and a sleeping star covers the screen.
#pragma once

#include "host/component.h"
#include "host/object.h"

// The rest at the end of the play time a parent set: counts play on every screen, fades the sound out
// when the time has run out, stops what still sounds, and shows the "time to rest" picture over the whole
// screen until a grown-up passes the gate.
class RestTime : public host::Behaviour<RestTime> {
 public:
  host::Object rest;  // the rest picture, shown while resting; it takes every touch

 protected:
  void start() override;
  void update() override;

 private:
  void stop_sounds();
  void show();
};
