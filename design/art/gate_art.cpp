#include "design/art/gate_art.h"

#include "design/art/canvas.h"
#include "design/art/drawn_pictures.h"

namespace design {
namespace {

const Rgba kInk = rgb(0x292E5C);
const Rgba kWhite = rgb(0xFFFFFF);
const Rgba kBlue = rgb(0x2E8BFF);
const Rgba kSkin = rgb(0xFFD2A6);
const Rgba kRed = rgb(0xE53935);

// A hand seen from its back, wrist down: a palm and `fingers` stretched fingers (the rest folded).
Shape hand(P wrist, float u, int fingers) {
  std::vector<Shape> parts{
      round_rect(wrist.x - u * 0.5F, wrist.y, wrist.x + u * 0.5F, wrist.y + u * 0.9F, u * 0.3F)};
  // Index, middle, ring, little finger, then the thumb out to the side.
  const float xs[] = {-0.36F, -0.12F, 0.12F, 0.36F};
  const float lengths[] = {0.85F, 0.95F, 0.85F, 0.7F};
  for (int i = 0; i < 4; ++i) {
    const float x = wrist.x + u * xs[i];
    const float top = wrist.y + u * (0.9F + (i < fingers ? lengths[i] : 0.1F));
    parts.push_back(segment({x, wrist.y + u * 0.7F}, {x, top}, u * 0.22F));
  }
  if (fingers >= 5) {
    parts.push_back(segment({wrist.x + u * 0.45F, wrist.y + u * 0.35F},
                            {wrist.x + u * 0.85F, wrist.y + u * 0.8F}, u * 0.22F));
  }
  return unite(parts);
}

void draw_hand(Canvas& c, const Shape& h) {
  c.fill(grow(h, 3), kInk);
  c.fill(h, kSkin);
}

Canvas hold_hint() {
  Canvas c(256, 128);
  // Left: a button, its ring a third filled, held by one finger.
  const P button{64, 52};
  c.fill(circle(button, 34), kWhite);
  c.outline(circle(button, 34), 5, kBlue);
  c.fill(ring(circle(button, 46), 7), with_alpha(kWhite, 0.8F));
  c.fill(arc(button, 46, -30, 90, 7), kBlue);
  // The finger's tip on the button's centre, the hand below it.
  draw_hand(c, hand({button.x + 16, 2}, 40, 1));
  // Right: an open hand, crossed out.
  const P palm{192, 14};
  draw_hand(c, hand(palm, 40, 5));
  const P mid{palm.x + 6, palm.y + 52};
  const Shape no =
      unite(ring(circle(mid, 52), 9), segment({mid.x - 36, mid.y + 36}, {mid.x + 36, mid.y - 36}, 9));
  c.fill(grow(no, 2), kWhite);
  c.fill(no, kRed);
  return c;
}

Canvas target(bool tapped) {
  Canvas c(128, 128);
  const P o{64, 66};
  const Shape d = circle(o, 56);
  c.shadow(d, {0, -4}, 4, with_alpha(kInk, 0.35F));
  c.fill(d, tapped ? mix(kWhite, kBlue, 0.55F) : kWhite);
  c.outline(d, 8, kBlue);
  c.outline(d, 3, kInk);
  return c;
}

// A crescent moon and a star asleep beside it, with a "z z z" rising: the toy is resting.
Canvas time_to_rest() {
  Canvas c(480, 360);
  const Rgba gold = rgb(0xFFD54F);
  const Shape moon = subtract(circle({170, 190}, 120), circle({225, 230}, 105));
  c.shadow(moon, {0, -6}, 10, with_alpha(rgb(0x000000), 0.4F));
  c.fill(moon, gold);
  c.outline(moon, 6, shade(gold, -0.35F));
  const P star_at{330, 120};
  const Shape s = star(star_at, 5, 78, 36, 0);
  c.fill(s, rgb(0xFFF59D));
  c.outline(s, 6, shade(gold, -0.35F));
  // Closed eyes and a small smile.
  for (const float dx : {-20.0F, 20.0F}) {
    c.fill(arc({star_at.x + dx, star_at.y + 8}, 10, 200, 340, 5), kInk);
  }
  c.fill(arc({star_at.x, star_at.y - 10}, 12, 210, 330, 5), kInk);
  // Three z's, smaller as they rise.
  float size = 34;
  P z{390, 230};
  for (int i = 0; i < 3; ++i) {
    c.fill(
        polyline({{z.x, z.y + size}, {z.x + size, z.y + size}, {z.x, z.y}, {z.x + size, z.y}}, size * 0.18F),
        kWhite);
    z = {z.x + size * 0.6F, z.y + size * 1.3F};
    size *= 0.75F;
  }
  return c;
}

const std::vector<DrawnPicture>& entries() {
  static const std::vector<DrawnPicture> list{
      {"HoldHint", hold_hint},
      {"GateTarget", [] { return target(false); }},
      {"GateTargetDone", [] { return target(true); }},
      {"TimeToRest", time_to_rest},
  };
  return list;
}

}  // namespace

host::PictureRef gate_picture(std::string_view name) {
  static DrawnPictureCache cache(entries());
  return cache.get(name);
}

const std::vector<std::string>& gate_picture_names() {
  static const std::vector<std::string> names = names_of(entries());
  return names;
}

}  // namespace design
