#pragma once

#include <cstddef>

#include "host/picture.h"

// One pixel of a picture's texture (x from the left, y from the bottom row), as the art tests read it.
struct Px {
  int r, g, b, a;
};

inline Px px(const host::PictureRef& p, int x, int y) {
  const host::Texture& t = *p->texture;
  const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
  return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}
