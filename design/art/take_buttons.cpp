#include "design/art/take_buttons.h"

#include <functional>
#include <map>
#include <mutex>

#include "design/art/canvas.h"

namespace design {

namespace {

const Rgba kInk = rgb(0x2B2D5C);
const Rgba kWhite = rgb(0xFFFFFF);
const Rgba kRecordRed = rgb(0xE53935);
const Rgba kPlayGreen = rgb(0x2EAA4A);
constexpr float kScale = 0.9F;  // 160 design units stored as 144 pixels, like the other round buttons

enum class Icon { Dot, Triangle, Square };

// A round button: the disc sits lower and its shadow shrinks when on, as if pressed in.
Canvas take_button(Rgba col, bool on, Icon icon) {
  Canvas c(160, 160, kScale);
  const P o{80, on ? 78.0F : 84.0F};
  const float r = 68;
  const Shape disc = circle(o, r);
  c.shadow(disc, {0, on ? -2.0F : -6.0F}, 5, with_alpha(kInk, 0.35F));
  if (on) {
    c.fill(disc, linear({0, o.y + r}, shade(col, 0.3F), {0, o.y - r}, shade(col, -0.08F)));
    c.outline(disc, 10, shade(col, -0.28F));
  } else {
    c.fill(disc, linear({0, o.y + r}, kWhite, {0, o.y - r}, mix(kWhite, col, 0.14F)));
    c.outline(disc, 10, col);
  }
  c.outline(disc, 3, kInk);
  c.fill(intersect(ellipse({o.x, o.y + r * 0.52F}, r * 0.62F, r * 0.26F), grow(disc, -12)),
         with_alpha(kWhite, on ? 0.3F : 0.6F));

  const float u = r * 0.56F;
  const Rgba mark = on ? kWhite : col;
  Shape s;
  switch (icon) {
    case Icon::Dot:
      s = circle(o, u * 0.78F);
      break;
    case Icon::Triangle:  // centred by its area, so it looks centred in the disc
      s = grow(triangle({o.x - u * 0.5F, o.y - u * 0.78F}, {o.x - u * 0.5F, o.y + u * 0.78F},
                        {o.x + u * 0.82F, o.y}),
               -2);
      break;
    case Icon::Square:
      s = round_rect(o.x - u * 0.6F, o.y - u * 0.6F, o.x + u * 0.6F, o.y + u * 0.6F, u * 0.16F);
      break;
  }
  c.shadow(s, {0, -2}, 3, with_alpha(kInk, 0.3F));
  c.fill(s, on ? solid(mark) : linear({0, o.y + u}, shade(mark, 0.25F), {0, o.y - u}, shade(mark, -0.1F)));
  c.outline(s, 2.5F, kInk);
  return c;
}

struct Entry {
  std::string name;
  std::function<Canvas()> make;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> list{
      {"TakeRecMae", [] { return take_button(kRecordRed, false, Icon::Dot); }},
      {"TakeRecAto", [] { return take_button(kRecordRed, true, Icon::Square); }},
      {"TakePlayMae", [] { return take_button(kPlayGreen, false, Icon::Triangle); }},
      {"TakePlayAto", [] { return take_button(kPlayGreen, true, Icon::Square); }},
  };
  return list;
}

}  // namespace

host::PictureRef take_button_picture(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, host::PictureRef, std::less<>> drawn;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = drawn.find(name); it != drawn.end()) {
    return it->second;
  }
  for (const Entry& e : entries()) {
    if (e.name == name) {
      host::PictureRef p = host::make_picture(e.name, e.make().texture(e.name));
      drawn.emplace(e.name, p);
      return p;
    }
  }
  return {};
}

const std::vector<std::string>& take_button_picture_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : entries()) {
      out.push_back(e.name);
    }
    return out;
  }();
  return names;
}

}  // namespace design
