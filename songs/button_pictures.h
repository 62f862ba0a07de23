// The on and off pictures the song and language buttons share.
#pragma once

#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"

// Picture steps the song and language buttons share. Each one leaves everything as it was when
// the object has no image.
namespace button_pictures {

// Shows a picture on an object's image; false when the object has no image.
inline bool show(host::Object object, const host::PictureRef& picture) {
  auto* image = object.get<host::Image>();
  if (image == nullptr) {
    return false;
  }
  image->picture = picture;
  return true;
}

// Flips a two-picture toggle: on shows the idle picture and turns off, off shows the on picture and
// turns on.
inline void flip(host::Object object, bool& on, const host::PictureRef& idle,
                 const host::PictureRef& active) {
  if (show(object, on ? idle : active)) {
    on = !on;
  }
}

}  // namespace button_pictures
