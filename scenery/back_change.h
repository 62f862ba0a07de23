// Picture changers: each press shows the next picture (one of them steps through the credits).
#pragma once

#include <array>
#include <cstdint>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"

namespace host {
class Image;
}

// Shows picture number `im_no` (1 to n) of `pictures` on `image` and moves `im_no` on, back to 1
// after n. Any other `im_no` (0 before the start) changes nothing; so does a missing image.
void step_picture(host::Image* image, std::int32_t& im_no, const host::PictureRef* pictures, std::int32_t n);

// A picture cycler of four pictures: each press shows the next one on its own image.
class Back_change : public host::Behaviour<Back_change> {
 public:
  std::int32_t im_no = 0;
  host::Object spareobject;  // kept for the screen design; unused
  host::PictureRef B_imA01;
  host::PictureRef B_imA02;
  host::PictureRef B_imA03;
  host::PictureRef B_imA04;

  void changeSprite();

 protected:
  void start() override { im_no = 1; }
};

// A picture cycler of five pictures (the credits), otherwise like Back_change.
class crejit : public host::Behaviour<crejit> {
 public:
  std::int32_t im_no = 0;
  host::Object spareobject;  // kept for the screen design; unused
  host::PictureRef B_imA01;
  host::PictureRef B_imA02;
  host::PictureRef B_imA03;
  host::PictureRef B_imA04;
  host::PictureRef B_imA05;

  void changeSprite();

 protected:
  void start() override { im_no = 1; }
};
