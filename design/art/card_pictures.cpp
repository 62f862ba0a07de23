// The congratulation cards.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

Canvas card_base(Rgba top, Rgba bottom, Rgba rim, std::uint32_t seed) {
  Canvas c(400, 300, kCardScale);
  const Shape card = round_rect(10, 16, 390, 292, 40);
  c.shadow(card, {0, -6}, 6, with_alpha(kInk, 0.3F));
  c.fill(card, vgrad(card, top, bottom));
  for (float x = 40; x <= 360; x += 20) {
    c.fill(circle({x, 40}, 3.5F), with_alpha(kWhite, 0.9F));
    c.fill(circle({x, 268}, 3.5F), with_alpha(kWhite, 0.9F));
  }
  Lcg rng{seed};
  for (int i = 0; i < 36; ++i) {
    const P at{40 + rng.next() * 320, 50 + rng.next() * 210};
    const Rgba col = note_colour(static_cast<int>(rng.next() * 7));
    const float size = 5 + rng.next() * 5;
    switch (i % 3) {
      case 0:
        c.fill(circle(at, size * 0.7F), col);
        break;
      case 1:
        c.fill(star(at, 5, size * 1.2F, size * 0.5F, rng.next() * 70), col);
        break;
      default:
        c.fill(segment(at, {at.x + size * 1.4F, at.y + size * (rng.next() - 0.5F) * 2}, 4), col);
    }
  }
  c.outline(card, 11, rim);
  c.outline(card, 3, kInk);
  return c;
}

Canvas omede_star() {
  Canvas c = card_base(rgb(0xFFF7D6), rgb(0xFFE3A3), rgb(0xFF9B21), 11);
  c.fill(curve({110, 120}, {60, 60}, {30, 110}, 12), rgb(0xFF4B4B));
  c.fill(curve({290, 120}, {340, 60}, {370, 110}, 12), rgb(0x2EB8F0));
  const P o{200, 150};
  const Shape s = star_shape(o, 112);
  c.shadow(s, {0, -6}, 6, with_alpha(kInk, 0.3F));
  inked(c, s, vgrad(s, rgb(0xFFF07A), rgb(0xFFB81F)), 6, rgb(0x7A4B00));
  face(c, o, 112);
  for (const P at : {P{70, 230}, P{330, 235}, P{95, 70}, P{312, 66}}) {
    inked(c, star(at, 4, 18, 5), kWhite, 2.5F, rgb(0x7A4B00));
  }
  return c;
}

Canvas omede_cup() {
  Canvas c = card_base(rgb(0xE6F7FF), rgb(0xB8E6FF), rgb(0x2E8BFF), 23);
  const Rgba gold_ink = rgb(0x6B4A0B);
  const Paint gold = linear({140, 0}, rgb(0xFFE98A), {260, 0}, rgb(0xF0A21C));
  const Shape handles = unite(arc({128, 182}, 30, 90, 270, 13), arc({272, 182}, 30, -90, 90, 13));
  inked(c, handles, gold, 3, gold_ink);
  const Shape bowl =
      unite(intersect(circle({200, 212}, 80), rect(110, 100, 290, 212)), round_rect(114, 200, 286, 230, 12));
  const Shape stem = round_rect(188, 82, 212, 140, 5);
  const Shape base = round_rect(146, 52, 254, 86, 12);
  c.shadow(unite({bowl, stem, base}), {0, -5}, 5, with_alpha(kInk, 0.3F));
  inked(c, base, gold, 3.5F, gold_ink);
  inked(c, stem, gold, 3.5F, gold_ink);
  inked(c, bowl, gold, 3.5F, gold_ink);
  c.fill(round_rect(140, 150, 152, 196, 6), with_alpha(kWhite, 0.55F));
  inked(c, star({205, 180}, 5, 30, 13), kWhite, 3, gold_ink);
  return c;
}

Canvas omede_balloons() {
  Canvas c = card_base(rgb(0xF3EBFF), rgb(0xDCCBFF), rgb(0xA45BE8), 37);
  struct B {
    P at;
    std::uint32_t col = 0;
  };
  const std::array<B, 3> balloons{{{{140, 182}, 0xFF4B4B}, {{262, 178}, 0xFFD21F}, {{200, 206}, 0x4A6CFF}}};
  for (const B& b : balloons) {
    c.fill(curve({b.at.x, b.at.y - 62}, {b.at.x + 20, b.at.y - 120}, {200, 46}, 3), kInk);
  }
  for (const B& b : balloons) {
    const Rgba col = rgb(b.col);
    const Shape body = ellipse(b.at, 46, 56);
    const Shape knot = triangle({b.at.x - 8, b.at.y - 64}, {b.at.x + 8, b.at.y - 64}, {b.at.x, b.at.y - 52});
    c.shadow(body, {0, -4}, 4, with_alpha(kInk, 0.25F));
    inked(c, knot, col, 2.5F);
    inked(c, body, radial({b.at.x - 14, b.at.y + 18}, 70, shade(col, 0.45F), col), 3.5F);
    c.fill(ellipse({b.at.x - 18, b.at.y + 22}, 9, 15), with_alpha(kWhite, 0.75F));
  }
  return c;
}

Canvas omede_cake() {
  Canvas c = card_base(rgb(0xFFEAF2), rgb(0xFFC9DD), rgb(0xFF5C93), 41);
  inked(c, ellipse({200, 56}, 150, 17), rgb(0xFFFFFF), 3);
  const Shape low = round_rect(78, 58, 322, 142, 18);
  const Shape high = round_rect(114, 134, 286, 200, 16);
  c.shadow(unite(low, high), {0, -4}, 4, with_alpha(kInk, 0.25F));
  inked(c, low, vgrad(low, rgb(0xFFB3CF), rgb(0xFF7FAA)), 3.5F);
  std::vector<Shape> cream;
  for (float x = 92; x <= 308; x += 24) {
    cream.push_back(circle({x, 132}, 14));
  }
  cream.push_back(rect(84, 130, 316, 142));
  inked(c, unite(std::move(cream)), rgb(0xFFFBF0), 3);
  inked(c, high, vgrad(high, rgb(0xFFF5C4), rgb(0xFFE08A)), 3.5F);
  for (float x = 130; x <= 270; x += 35) {
    inked(c, circle({x, 103}, 11), rgb(0xFF3B4B), 2.5F);
    c.fill(circle({x - 3, 107}, 3), with_alpha(kWhite, 0.8F));
  }
  for (const float x : {160.0F, 200.0F, 240.0F}) {
    const Shape candle = round_rect(x - 7, 198, x + 7, 244, 4);
    inked(c, candle, kWhite, 2.5F);
    c.fill(intersect(candle, rect(0, 214, 400, 222)), rgb(0x4A6CFF));
    c.fill(intersect(candle, rect(0, 230, 400, 237)), rgb(0x4A6CFF));
    const Shape flame = unite(circle({x, 254}, 7), triangle({x - 6.5F, 256}, {x + 6.5F, 256}, {x, 272}));
    c.shadow(flame, {0, 0}, 8, rgb(0xFFD21F, 0.7F));
    inked(c, flame, vgrad(flame, rgb(0xFFE45C), rgb(0xFF8A00)), 2, rgb(0xB34A00));
  }
  return c;
}

}  // namespace

void add_card_pictures(PictureTable& cat) {
  cat.add("Omede1", omede_star);
  cat.add("Omede2", omede_cup);
  cat.add("Omede3", omede_balloons);
  cat.add("Omede4", omede_cake);
}

}  // namespace design::art
