/*
 * Reads single alpha values from a texture and builds pictures that span a whole one.
 */
#include "host/picture.h"

#include <algorithm>
#include <cstddef>

namespace host {

std::uint8_t Texture::alpha_at(int x, int y) const {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    return 0;
  }
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Four bytes a pixel, alpha last: in a texture 4 wide, pixel (1, 2) is at byte (2 * 4 + 1) * 4 +
  // 3 = 39.
  return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
}

PictureRef make_picture(std::string name, std::shared_ptr<const Texture> texture, Border border) {
  auto p = std::make_shared<Picture>();
  p->name = std::move(name);
  // Must come before the move below, which empties texture; with no texture the rect stays
  // zero-sized.
  if (texture) {
    p->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  }
  p->texture = std::move(texture);
  p->border = border;
  return p;
}

}  // namespace host
