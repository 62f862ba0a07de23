#include "app/desktop/input.h"

#include <algorithm>

namespace desktop {

namespace {
// Fingers are numbered from one above this, so a finger and the mouse never share a number.
constexpr int kMousePointer = 0;
}

// Every pointer goes straight to the world, which alone knows which are down (a second press on a pointer
// still down lets go of what it held; a move or release of a pointer not down does nothing).
void Input::press(int pointer, host::Vec2 screen) {
  if (!view_.contains_screen(screen)) {
    return;  // the bars around the view
  }
  world_.press_screen(screen, pointer);
}

void Input::move(int pointer, host::Vec2 screen) {
  // Sliding onto something the press would not reach releases, and never presses it (the web's rule too).
  world_.slide_screen(screen, pointer);
}

void Input::release(int pointer) { world_.release(pointer); }

void Input::release_all() {
  world_.release_all();
  fingers_.clear();
}

// With fingers 1, 2 and 3 down, lifting the second frees 2, and the next finger gets 2. Only a
// finger going down passes create; otherwise an unknown finger gives -1.
int Input::finger_pointer(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  const auto it = fingers_.find(key);
  if (it != fingers_.end()) {
    return it->second;
  }
  if (!create) {
    return -1;
  }
  // The lowest pointer number no finger uses now (the mouse keeps 0).
  int pointer = kMousePointer + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [pointer](const auto& e) { return e.second == pointer; })) {
    ++pointer;
  }
  fingers_.emplace(key, pointer);
  return pointer;
}

host::Vec2 Input::finger_point(const SDL_TouchFingerEvent& f) const {
  // Finger positions come as fractions of the window.
  int w = 0;
  // The size stays 0 by 0 if no window is found, which puts the point at the window's origin.
  int h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(f.windowID)) {
    SDL_GetWindowSize(window, &w, &h);
  } else if (SDL_Window* focus = SDL_GetMouseFocus()) {
    SDL_GetWindowSize(focus, &w, &h);
  }
  return view_.to_screen(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
}

bool Input::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches, marked with this id. The same touch arrives as
      // a finger event, so taking both would press twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        press(kMousePointer, view_.to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        move(kMousePointer, view_.to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        release(kMousePointer);
      }
      return true;
    case SDL_FINGERDOWN:
      press(finger_pointer(e.tfinger.touchId, e.tfinger.fingerId, true), finger_point(e.tfinger));
      return true;
    case SDL_FINGERMOTION:
      if (const int p = finger_pointer(e.tfinger.touchId, e.tfinger.fingerId, false); p >= 0) {
        move(p, finger_point(e.tfinger));
      }
      return true;
    case SDL_FINGERUP:
      if (const int p = finger_pointer(e.tfinger.touchId, e.tfinger.fingerId, false); p >= 0) {
        release(p);
        // Frees the number for a later finger, even when the press was on the bars and never held.
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      return true;
    case SDL_KEYDOWN:
      // Key repeat is left out, so holding the space bar counts as one press.
      if (e.key.keysym.sym == SDLK_SPACE && e.key.repeat == 0) {
        world_.press_space();
      }
      return true;
    // False is for event types not dealt with here; the types above give true even when the event
    // had no effect.
    default:
      return false;
  }
}

}  // namespace desktop
