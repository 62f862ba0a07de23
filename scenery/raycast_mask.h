// Lets a picture take touches only where it is drawn, not on its clear corners.
#pragma once

#include "host/camera.h"
#include "host/component.h"
#include "host/math.h"
#include "host/picture.h"
#include "host/ui.h"

// Lets an image take presses only where its picture is drawn: a press on a fully transparent pixel
// passes through to whatever lies below. Needs an Image and a LayoutRect on its own object.
//
// One test reads one pixel and allocates nothing: it runs on the press path of every irregular button.
class RaycastMask : public host::Behaviour<RaycastMask, host::HitTestHook> {
 public:
  host::Ref<host::Image> _image;  // taken at start
  host::PictureRef _sprite;       // the image's picture, taken afresh at every test

  // True when the pixel under the press has an alpha above 0. An image with nothing to read (no
  // picture, no texture) takes the press, as the plain rectangle test would. An unreadable texture
  // removes this component and lets this one press pass.
  bool hit_test(host::Vec2 screen_point, const host::Camera* camera) override;

 protected:
  void start() override;
};
