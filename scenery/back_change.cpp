/*
 * Steps an image through a fixed list of pictures, one per press. Both cyclers hand their own
 * counter and picture fields to one shared function; the counter stays at 0, where a press does
 * nothing, until start() sets it to 1.
 */
#include "scenery/back_change.h"

#include <initializer_list>

#include "host/ui.h"
#include "host/world.h"

void step_picture(host::Image* image, std::int32_t& im_no, const host::PictureRef* pictures, std::int32_t n) {
  if (im_no < 1 || im_no > n || image == nullptr) {
    return;
  }
  image->picture = pictures[im_no - 1];
  // im_no names the picture the next press shows: with four pictures, 3 becomes 4 and 4 becomes 1.
  im_no = im_no == n ? 1 : im_no + 1;
}

namespace {

// One press of a cycler: the next of its pictures on its own image.
void step_own_picture(const host::Component& cycler, std::int32_t& im_no,
                      std::initializer_list<host::PictureRef> pictures) {
  step_picture(cycler.object().get<host::Image>(), im_no, pictures.begin(),
               static_cast<std::int32_t>(pictures.size()));
}

}  // namespace

void Back_change::changeSprite() { step_own_picture(*this, im_no, {B_imA01, B_imA02, B_imA03, B_imA04}); }

void crejit::changeSprite() { step_own_picture(*this, im_no, {B_imA01, B_imA02, B_imA03, B_imA04, B_imA05}); }
