#include "scenery/raycast_mask.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/world.h"

namespace {

// floor(v) as a pixel index. A degenerate rectangle can give NaN or huge values; those land on a
// texture edge through the texture's clamped addressing instead of overflowing the conversion.
int pixel_index(float v) {
  if (std::isnan(v)) {
    return 0;
  }
  constexpr float kLimit = 1073741824.0F;  // 2^30
  return static_cast<int>(std::clamp(std::floor(v), -kLimit, kLimit));
}

// One axis of a nine-slice drawing: the borders keep their pixels, the middle is stretched. The first
// zone test is strict, the second inclusive (a point on the far border line is still in the middle).
float sliced(float l, float size, float border_low, float border_high, float tex_pos, float tex_size) {
  if (l < border_low) {
    return tex_pos + l;
  }
  if (l > size - border_high) {
    return tex_pos + tex_size - (size - l);
  }
  return tex_pos + border_low +
         ((l - border_low) / (size - border_low - border_high)) * (tex_size - border_low - border_high);
}

float stretched(float l, float size, float tex_pos, float tex_size) { return tex_pos + tex_size * l / size; }

// The texture pixel that a point of the rectangle shows; the point is taken from the rectangle's
// lower-left corner, in rectangle units.
void pixel_for(const host::Picture& picture, host::ImageType type, host::Vec2 size, host::Vec2 point, int& x,
               int& y) {
  const host::RectF& t = picture.rect;
  if (type == host::ImageType::Sliced) {
    const host::Border& b = picture.border;
    x = pixel_index(sliced(point.x, size.x, b.left, b.right, t.x, t.width));
    y = pixel_index(sliced(point.y, size.y, b.bottom, b.top, t.y, t.height));
  } else {
    x = pixel_index(stretched(point.x, size.x, t.x, t.width));
    y = pixel_index(stretched(point.y, size.y, t.y, t.height));
  }
}

}  // namespace

void RaycastMask::start() { _image = object().get<host::Image>(); }

bool RaycastMask::hit_test(host::Vec2 screen_point, const host::Camera* camera) {
  const host::Image* image = _image.get();
  _sprite = image != nullptr ? image->picture : host::PictureRef{};
  const host::LayoutRect* rect = object().get<host::LayoutRect>();
  if (!_sprite || !_sprite->texture || rect == nullptr) {
    return true;  // nothing to read: the rectangle alone decides, and it already contains the press
  }
  const host::Texture& texture = *_sprite->texture;
  if (!texture.readable) {
    world().log("RaycastMask: error: the mask texture \"" + texture.name +
                "\" is not readable; the picture must be stored readable. The mask is removed.");
    world().destroy(this);
    return false;
  }
  const host::Camera* cam = camera != nullptr ? camera : &world().camera();
  const host::Vec2 local = rect->screen_to_local(screen_point, cam).value_or(host::Vec2{});
  const host::Vec2 from_corner{local.x + rect->pivot.x * rect->size.x,
                               local.y + rect->pivot.y * rect->size.y};
  int x = 0;
  int y = 0;
  pixel_for(*_sprite, image->type, rect->size, from_corner, x, y);
  return texture.alpha_at(x, y) > 0;
}
