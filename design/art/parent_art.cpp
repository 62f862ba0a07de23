/*
 * Draws the pictures of the parents' controls in code and hands them out by name. entries() pairs
 * each name with a function that returns a finished canvas, and both the picture cache and the
 * name list are made from that one list, so a picture added there reaches both. Drawing works in a
 * space where y grows upwards, from a centre point and a unit u that scales an icon. The lock
 * buttons reuse the small padlock's shape on a shared disc.
 */
#include "design/art/parent_art.h"

#include <functional>

#include "design/art/canvas.h"
#include "design/art/drawn_pictures.h"

namespace design {
namespace {

const Rgba kInk = rgb(0x292E5C);
const Rgba kWhite = rgb(0xFFFFFF);
const Rgba kGold = rgb(0xFFB300);
const Rgba kBlue = rgb(0x2E8BFF);

void padlock_shape(Canvas& c, P o, float u, bool open) {
  // Shackle first, so the body covers its feet; an open shackle is lifted and swung to the left.
  const P top{open ? o.x - u * 0.32F : o.x, o.y + (open ? u * 0.32F : u * 0.1F)};
  // The legs end at o.y - 0.1u, below the body's top edge at o.y + 0.05u. When open, the left leg
  // moves out to o.x - 0.72u, past the body's side at 0.66u, so its free end shows.
  const Shape shackle =
      unite(arc(top, u * 0.4F, 0, 180, u * 0.16F),
            unite(segment({top.x - u * 0.4F, top.y}, {top.x - u * 0.4F, o.y - u * 0.1F}, u * 0.16F),
                  segment({top.x + u * 0.4F, top.y}, {top.x + u * 0.4F, o.y - u * 0.1F}, u * 0.16F)));
  c.fill(grow(shackle, u * 0.05F), kInk);
  c.fill(shackle, rgb(0xB8C2CC));
  const Shape body = round_rect(o.x - u * 0.66F, o.y - u * 0.9F, o.x + u * 0.66F, o.y + u * 0.05F, u * 0.16F);
  c.fill(body, linear({0, o.y + u * 0.05F}, shade(kGold, 0.25F), {0, o.y - u * 0.9F}, shade(kGold, -0.1F)));
  c.outline(body, u * 0.09F, kInk);
  c.fill(unite(circle({o.x, o.y - u * 0.34F}, u * 0.13F),
               segment({o.x, o.y - u * 0.34F}, {o.x, o.y - u * 0.66F}, u * 0.1F)),
         kInk);
}

Canvas padlock() {
  Canvas c(64, 64);
  padlock_shape(c, {32, 36}, 26, false);
  return c;
}

// A white disc with a blue rim and an icon, the size of the small controls.
Canvas disc(const std::function<void(Canvas&, P, float)>& icon) {
  Canvas c(128, 128);
  const P o{64, 66};
  const Shape d = circle(o, 56);
  c.shadow(d, {0, -4}, 4, with_alpha(kInk, 0.35F));
  c.fill(d, linear({0, o.y + 56}, kWhite, {0, o.y - 56}, mix(kWhite, kBlue, 0.14F)));
  // The wide blue line goes first; in the other order it would cover the thin ink line on the same
  // edge.
  c.outline(d, 8, kBlue);
  c.outline(d, 3, kInk);
  icon(c, o, 34);
  return c;
}

void sliders(Canvas& c, P o, float u) {
  const float knobs[] = {0.3F, -0.4F, 0.1F};
  for (int i = 0; i < 3; ++i) {
    const float x = o.x + u * (static_cast<float>(i) - 1.0F) * 0.7F;
    c.fill(segment({x, o.y - u * 0.85F}, {x, o.y + u * 0.85F}, u * 0.14F), kInk);
    const Shape knob = circle({x, o.y + u * knobs[i]}, u * 0.24F);
    c.fill(knob, kGold);
    c.outline(knob, u * 0.08F, kInk);
  }
}

void cross(Canvas& c, P o, float u) {
  c.fill(unite(segment({o.x - u * 0.6F, o.y - u * 0.6F}, {o.x + u * 0.6F, o.y + u * 0.6F}, u * 0.24F),
               segment({o.x - u * 0.6F, o.y + u * 0.6F}, {o.x + u * 0.6F, o.y - u * 0.6F}, u * 0.24F)),
         rgb(0xE53935));
}

// twelfths runs from 1 to 12; 3 gives an arc from 0 to 90 degrees, the quarter to the right of the
// top.
Canvas hold_ring(int twelfths) {
  Canvas c(160, 160);
  const P o{80, 80};
  c.fill(ring(circle(o, 69), 10), with_alpha(kWhite, 0.7F));
  // A full turn would run from -270 to 90, which is one and the same direction, so it is drawn as
  // a closed ring instead.
  if (twelfths >= kHoldRingSteps) {
    c.fill(ring(circle(o, 69), 10), kBlue);
  } else {  // counter-clockwise from the end reached back to the top
    c.fill(arc(o, 69, 90.0F - 30.0F * static_cast<float>(twelfths), 90.0F, 10), kBlue);
  }
  return c;
}

const std::vector<DrawnPicture>& entries() {
  static const std::vector<DrawnPicture> list = [] {
    std::vector<DrawnPicture> e{
        {"Padlock", padlock},
        {"LockOpen",
         [] {
           return disc([](Canvas& c, P o, float u) { padlock_shape(c, {o.x + u * 0.12F, o.y}, u, true); });
         }},
        {"LockClosed", [] { return disc([](Canvas& c, P o, float u) { padlock_shape(c, o, u, false); }); }},
        {"BtnParent", [] { return disc(sliders); }},
        {"BtnClose", [] { return disc(cross); }},
    };
    for (int k = 1; k <= kHoldRingSteps; ++k) {
      // k is captured by value, because the function outlives the loop.
      e.push_back({"HoldRing" + std::to_string(k), [k] { return hold_ring(k); }});
    }
    return e;
  }();
  return list;
}

}  // namespace

host::PictureRef parent_picture(std::string_view name) {
  static DrawnPictureCache cache(entries());
  return cache.get(name);
}

const std::vector<std::string>& parent_picture_names() {
  static const std::vector<std::string> names = names_of(entries());
  return names;
}

}  // namespace design
