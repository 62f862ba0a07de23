#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/math.h"

namespace host {

// RGBA8 pixels, row 0 at the bottom (y up), as the hit-test mapping expects.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // An unreadable texture keeps its pixels for drawing only; the alpha hit-test refuses it.
  bool readable = true;
  std::string name;

  std::uint8_t alpha_at(int x, int y) const;  // clamped addressing, 0 for an empty texture
};

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct Border {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// A picture: where it lies in its texture, its nine-slice border and its pivot.
struct Picture {
  std::string name;
  std::shared_ptr<const Texture> texture;
  RectF rect;
  Border border;
  Vec2 pivot{0.5F, 0.5F};
};

// Pictures are immutable and shared; an empty PictureRef means "no picture".
using PictureRef = std::shared_ptr<const Picture>;

// A picture covering a whole texture.
PictureRef make_picture(std::string name, std::shared_ptr<const Texture> texture, Border border = {});

}  // namespace host
