#pragma once

#include <string>
#include <vector>

#include "host/math.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"

namespace host {

// One thing to draw: a rectangle of `size` around `pivot` in the object's local space, placed by
// `transform` into the world. Pictures and texts come in hierarchy order (later ones on top).
struct DrawItem {
  enum class Kind { Picture, Text };
  Kind kind = Kind::Picture;
  Object object;
  Affine transform;
  Vec2 size;
  Vec2 pivot{0.5F, 0.5F};
  Color color;         // tint, material included
  PictureRef picture;  // Picture items; may be empty (a plain coloured rectangle)
  ImageType image_type = ImageType::Simple;
  std::string text;  // Text items
  float font_size = 0;
};

using DrawList = std::vector<DrawItem>;

}  // namespace host
