#include "scenery/back_change.h"

#include "host/ui.h"
#include "host/world.h"

void step_picture(host::Image* image, std::int32_t& im_no, const host::PictureRef* pictures, std::int32_t n) {
  if (im_no < 1 || im_no > n || image == nullptr) {
    return;
  }
  image->picture = pictures[im_no - 1];
  im_no = im_no == n ? 1 : im_no + 1;
}

void Back_change::changeSprite() {
  const std::array<host::PictureRef, 4> pictures{B_imA01, B_imA02, B_imA03, B_imA04};
  step_picture(object().get<host::Image>(), im_no, pictures.data(),
               static_cast<std::int32_t>(pictures.size()));
}

void crejit::changeSprite() {
  const std::array<host::PictureRef, 5> pictures{B_imA01, B_imA02, B_imA03, B_imA04, B_imA05};
  step_picture(object().get<host::Image>(), im_no, pictures.data(),
               static_cast<std::int32_t>(pictures.size()));
}
