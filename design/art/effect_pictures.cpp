// The key effects: shooting stars, orbs, the beam, the lights and the bubble.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

// A triangle with its wide end at the head's centre and its tip at y 6, fading to nothing on the
// way down. It must be drawn before the head, which then covers the flat end.
void tail(Canvas& c, P head, float half, Rgba col) {
  const Shape t = polygon({{head.x - half, head.y}, {head.x + half, head.y}, {head.x, 6}});
  c.fill(t, linear({0, head.y}, with_alpha(col, 0.85F), {0, 6}, with_alpha(col, 0.0F)));
}

Canvas shot(Rgba col, int points = 5) {
  Canvas c(48, 96);
  const P head{24, 64};
  tail(c, head, 11, col);
  // The five-point star is built at radius 15 and grown by 2, so it reaches about 17 of the 24
  // units between its centre and the picture's sides.
  const Shape s = points == 5 ? grow(star(head, 5, 15, 7), 2) : grow(star(head, points, 19, 6), 1.5F);
  c.shadow(s, {0, 0}, 6, with_alpha(col, 0.6F));
  inked(c, s, vgrad(s, shade(col, 0.55F), col), 2.5F, shade(col, -0.5F));
  c.fill(circle({head.x - 4, head.y + 4}, 3), with_alpha(kWhite, 0.9F));
  return c;
}

Canvas orb(Rgba col, Rgba col2) {
  Canvas c(48, 96);
  const P head{24, 64};
  tail(c, head, 10, mix(col, col2, 0.5F));
  const Shape s = circle(head, 15);
  c.shadow(s, {0, 0}, 6, with_alpha(col, 0.6F));
  c.fill(s, col);
  // The first colour fills the whole circle and the second is laid over the right half only, so no
  // gap can open where they meet.
  c.fill(intersect(s, rect(head.x, 0, 48, 96)), col2);
  c.fill(ring(circle(head, 9), 3), with_alpha(kWhite, 0.8F));
  c.outline(s, 2.5F, shade(col, -0.5F));
  c.fill(circle({head.x - 5, head.y + 5}, 3), with_alpha(kWhite, 0.9F));
  return c;
}

// The rounded ends must stay inside the 20-pixel nine-slice borders given in add_effect_pictures,
// or they would stretch with the beam. The largest corner reaches y 18 (8 + 10) and, at the top,
// 110, while the stretched part runs from 20 to 108.
Canvas beam() {
  Canvas c(48, 128);
  const Rgba cyan = rgb(0x3FD8FF);
  c.shadow(round_rect(13, 6, 35, 122, 11), {0, 0}, 6, with_alpha(cyan, 0.55F));
  c.fill(round_rect(14, 8, 34, 120, 10), cyan);
  c.fill(round_rect(19, 12, 29, 116, 5), rgb(0xE8FCFF));
  return c;
}

Canvas light(Rgba col) {
  Canvas c(128, 128);
  const P o{64, 64};
  std::vector<Shape> rays;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * kPi / 5.0F;
    const float w = 0.13F;
    // Each ray tapers from a half-angle of 0.26 radians at radius 14 to 0.052 at radius 60. The
    // disc of radius 22 drawn afterwards hides the wide inner ends.
    rays.push_back(polygon({{o.x + 14 * std::cos(a - w * 2), o.y + 14 * std::sin(a - w * 2)},
                            {o.x + 60 * std::cos(a - w * 0.4F), o.y + 60 * std::sin(a - w * 0.4F)},
                            {o.x + 60 * std::cos(a + w * 0.4F), o.y + 60 * std::sin(a + w * 0.4F)},
                            {o.x + 14 * std::cos(a + w * 2), o.y + 14 * std::sin(a + w * 2)}}));
  }
  c.fill(unite(std::move(rays)), with_alpha(col, 0.6F));
  c.shadow(circle(o, 22), {0, 0}, 16, with_alpha(col, 0.8F));
  c.fill(circle(o, 22), radial(o, 22, kWhite, shade(col, 0.2F)));
  return c;
}

Canvas bubble() {
  Canvas c(96, 96);
  const P o{48, 48};
  const Shape s = circle(o, 42);
  c.fill(s, radial({40, 56}, 46, rgb(0xFFFFFF, 0.10F), rgb(0x8AD8FF, 0.38F)));
  c.outline(s, 4, rgb(0x6CC8F5, 0.9F));
  c.fill(ring(circle(o, 38), 1.5F), rgb(0xFFFFFF, 0.6F));
  c.fill(arc(o, 31, 105, 165, 7), rgb(0xFFFFFF, 0.9F));
  c.fill(circle({64, 30}, 4), rgb(0xFFFFFF, 0.8F));
  return c;
}

}  // namespace

void add_effect_pictures(PictureTable& cat) {
  cat.add("BulletA01", [] { return shot(rgb(0xFFE868), 4); });
  for (int i = 0; i < 7; ++i) {
    // The index is captured by value because the function runs long after the loop has ended.
    cat.add("BulletR0" + std::to_string(i + 1), [i] { return shot(note_colour(i)); });
  }
  // Indices 2 and 6 are left out: E to F and B to C have no black key between them. Index 0, for
  // example, blends C with D.
  for (const int i : {0, 1, 3, 4, 5}) {
    cat.add("BulletR0" + std::to_string(i + 1) + "S",
            [i] { return orb(note_colour(i), note_colour(i + 1)); });
  }
  cat.add("Beam", beam, {0, 20, 0, 20});
  cat.add("LightOrange", [] { return light(rgb(0xFF9B21)); });
  cat.add("LightPink", [] { return light(rgb(0xFF6FB5)); });
  cat.add("Bubble", bubble);
}

}  // namespace design::art
