#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "app/desktop/renderer.h"
#include "host/world.h"

namespace desktop {

// Mouse, touch and the Space key, handed to the host the moment they arrive. The mouse is pointer 0;
// every finger on a touch screen is a pointer of its own, so chords work; a finger (or the held mouse)
// sliding off what it pressed releases it, as on the web page.
class Input {
 public:
  Input(host::World& world, const View& view) : world_(world), view_(view) {}

  // True when the event was input (and was handled).
  bool handle(const SDL_Event& event);
  // Lets go of everything held (the window lost focus: the matching releases may never come).
  void release_all();

 private:
  void press(int pointer, host::Vec2 screen);
  void move(int pointer, host::Vec2 screen);
  void release(int pointer);
  int finger_pointer(SDL_TouchID touch, SDL_FingerID finger, bool create);
  host::Vec2 finger_point(const SDL_TouchFingerEvent& f) const;

  host::World& world_;
  const View& view_;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;  // each finger down -> its pointer
};

}  // namespace desktop
