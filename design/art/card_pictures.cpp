// The congratulation cards: a big star, a trophy, a medal and a sun, one clearly unlike the next.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

// Common backdrop of the four cards, painted from back to front: shadow, gradient, two rows of
// dots, scattered pieces, then the rim. Each card draws its own motif on the canvas returned here,
// so the motif lies over all of these.
Canvas card_base(Rgba top, Rgba bottom, Rgba rim, std::uint32_t seed) {
  Canvas c(400, 300, kCardScale);
  const Shape card = round_rect(10, 16, 390, 292, 40);
  c.shadow(card, {0, -6}, 6, with_alpha(kInk, 0.3F));
  c.fill(card, vgrad(card, top, bottom));
  // The steps from 40 to 360 give 17 dots in each row.
  for (float x = 40; x <= 360; x += 20) {
    c.fill(circle({x, 40}, 3.5F), with_alpha(kWhite, 0.9F));
    c.fill(circle({x, 268}, 3.5F), with_alpha(kWhite, 0.9F));
  }
  // The generator starts afresh from the seed on every call, so the card comes out the same each
  // time. Drawing in bands depends on this: the function runs once per band, and the pieces must
  // land in the same places for the rows to join up.
  Lcg rng{seed};
  for (int i = 0; i < 24; ++i) {
    // Braces evaluate left to right, so x takes its number before y. Every piece draws from one
    // sequence, and stars and strokes take one number more than circles do, so adding or dropping
    // a call to next() shifts everything after it.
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
  // Both bands lie just inside the card's edge, so the ink must come second: it covers the outer 3
  // units of the 11 and leaves 8 of the rim colour showing.
  c.outline(card, 11, rim);
  c.outline(card, 3, kInk);
  return c;
}

// The two curved strokes go down before the star, which then paints over whatever it overlaps of
// them.
Canvas omede_star() {
  Canvas c = card_base(rgb(0xFFF7D6), rgb(0xFFE3A3), rgb(0xFF9B21), 11);
  c.fill(curve({110, 120}, {60, 60}, {30, 110}, 12), rgb(0xFF4B4B));
  c.fill(curve({290, 120}, {340, 60}, {370, 110}, 12), rgb(0x2EB8F0));
  const P o{200, 150};
  const Shape s = star_shape(o, 126);
  c.shadow(s, {0, -6}, 6, with_alpha(kInk, 0.3F));
  inked(c, s, vgrad(s, rgb(0xFFF07A), rgb(0xFFB81F)), 6, rgb(0x7A4B00));
  face(c, o, 126);
  for (const P at : {P{70, 230}, P{330, 235}, P{95, 70}, P{312, 66}}) {
    inked(c, star(at, 4, 18, 5), kWhite, 2.5F, rgb(0x7A4B00));
  }
  return c;
}

Canvas omede_cup() {
  Canvas c = card_base(rgb(0xE6F7FF), rgb(0xB8E6FF), rgb(0x2E8BFF), 23);
  const Rgba gold_ink = rgb(0x6B4A0B);
  // Both ends have y = 0, so the colour changes only from left to right. The parts share this one
  // paint, and the gold runs on from one to the next without a jump.
  const Paint gold = linear({140, 0}, rgb(0xFFE98A), {260, 0}, rgb(0xF0A21C));
  const Shape handles = unite(arc({128, 182}, 30, 90, 270, 13), arc({272, 182}, 30, -90, 90, 13));
  inked(c, handles, gold, 3, gold_ink);
  // Cutting the circle off at y = 212, its centre, keeps the lower half, from 132 to 212. The stem
  // reaches up to 140 and the base up to 86, so the pieces overlap by 8 and 4 units. Painting
  // base, stem, bowl in that order lets each cover the top end of the one below.
  const Shape bowl =
      unite(intersect(circle({200, 212}, 80), rect(110, 100, 290, 212)), round_rect(114, 200, 286, 230, 12));
  const Shape stem = round_rect(188, 82, 212, 140, 5);
  const Shape base = round_rect(146, 52, 254, 86, 12);
  // One shadow for the union, cast before any of the three is painted, so no part drops a shadow
  // on another.
  c.shadow(unite({bowl, stem, base}), {0, -5}, 5, with_alpha(kInk, 0.3F));
  inked(c, base, gold, 3.5F, gold_ink);
  inked(c, stem, gold, 3.5F, gold_ink);
  inked(c, bowl, gold, 3.5F, gold_ink);
  c.fill(round_rect(140, 150, 152, 196, 6), with_alpha(kWhite, 0.55F));
  inked(c, star({205, 180}, 5, 30, 13), kWhite, 3, gold_ink);
  return c;
}

// A gold medal hanging from a red and blue ribbon, on green.
Canvas omede_medal() {
  Canvas c = card_base(rgb(0xE9FBE5), rgb(0xBDEFB5), rgb(0x2FA84A), 53);
  const Rgba ink = rgb(0x6B4A0B);
  const Shape left = polygon({{132, 276}, {180, 276}, {226, 160}, {178, 160}});
  // The left strap mirrored about x = 200: 268 becomes 132, 174 becomes 226. The straps cross,
  // with the left one on top as it is painted later, and both end at y = 160, under the disc whose
  // top is at 216.
  const Shape right = polygon({{268, 276}, {220, 276}, {174, 160}, {222, 160}});
  inked(c, right, vgrad(right, rgb(0x4A8CFF), rgb(0x2F5FE0)), 3, kInk);
  inked(c, left, vgrad(left, rgb(0xFF6B6B), rgb(0xE03A3A)), 3, kInk);
  const P o{200, 128};
  const Shape disc = circle(o, 88);
  c.shadow(disc, {0, -6}, 6, with_alpha(kInk, 0.3F));
  inked(c, disc, linear({120, 200}, rgb(0xFFEE8F), {280, 40}, rgb(0xE8940F)), 4, ink);
  c.outline(circle(o, 71), 5, with_alpha(ink, 0.55F));
  inked(c, star(o, 5, 50, 22), radial({190, 142}, 60, rgb(0xFFFBE0), rgb(0xFFD54A)), 3.5F, ink);
  // A width of 9 around radius 79 covers 74.5 to 83.5, which fits between the inner ring at 71 and
  // the disc's edge at 88.
  c.fill(arc(o, 79, 110, 160, 9), with_alpha(kWhite, 0.6F));
  return c;
}

// A laughing sun with its rays, on a sky of pink evening clouds.
Canvas omede_sun() {
  Canvas c = card_base(rgb(0xFFE8F6), rgb(0xF6B8DC), rgb(0xE0468C), 67);
  const P o{200, 150};
  std::vector<Shape> rays;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kPi / 6.0F;
    const float w = 0.16F;
    // The foot of each ray sits at radius 78, inside the disc of radius 84 painted later, so no
    // gap opens between ray and disc.
    rays.push_back(triangle({o.x + std::cos(a - w) * 78, o.y + std::sin(a - w) * 78},
                            {o.x + std::cos(a + w) * 78, o.y + std::sin(a + w) * 78},
                            {o.x + std::cos(a) * 118, o.y + std::sin(a) * 118}));
  }
  // Growing by 4 rounds off the sharp tips and pushes them out a little beyond radius 118.
  const Shape burst = grow(unite(std::move(rays)), 4);
  inked(c, burst, radial(o, 130, rgb(0xFFB03A), rgb(0xFF6A1A)), 3.5F, rgb(0xA8380A));
  const Shape disc = circle(o, 84);
  c.shadow(disc, {0, -5}, 5, with_alpha(kInk, 0.3F));
  inked(c, disc, radial({o.x - 24, o.y + 28}, 120, rgb(0xFFE14D), rgb(0xFF9A1F)), 4.5F, rgb(0xA8380A));
  // Eyes shut with laughing, a wide open smile.
  for (const float side : {-1.0F, 1.0F}) {
    c.fill(arc({o.x + side * 30, o.y + 14}, 14, 20, 160, 6), kInk);
    c.fill(circle({o.x + side * 52, o.y - 14}, 11), rgb(0xFF5C7A, 0.55F));
  }
  const Shape mouth = intersect(circle({o.x, o.y - 10}, 36), rect(o.x - 40, o.y - 60, o.x + 40, o.y - 10));
  inked(c, mouth, rgb(0xC8283C), 4, kInk);
  // The pink circle tops out at o.y - 36 and the mouth bottoms out at o.y - 46, so a strip 10
  // units high shows. Intersecting with the mouth keeps the rest from spilling onto the chin.
  c.fill(intersect(mouth, circle({o.x, o.y - 62}, 26)), rgb(0xFF8FA0));
  return c;
}

// The burst around the panel: white pieces that the screen tints, with a grey rim that tints darker.
Canvas spark() {
  Canvas c(64, 64);
  inked(c, star({32, 31}, 5, 29, 13), kWhite, 3.5F, rgb(0x9AA0B8));
  c.fill(circle({27, 38}, 4), with_alpha(kWhite, 0.9F));
  return c;
}
Canvas confetti() {
  Canvas c(26, 48);
  inked(c, round_rect(3, 3, 23, 45, 6), kWhite, 3, rgb(0x9AA0B8));
  return c;
}

// The glow behind the card while it celebrates: rays of warm light from the middle over the whole
// picture, translucent, so the screen under it still shows. Stretched large: soft shapes only, few pixels.
Canvas glow() {
  // At 0.32 pixels per unit this is stored as 120 x 80 pixels.
  Canvas c(375, 250, 0.32F);
  const P o{187.5F, 125};
  c.fill(rect(0, 0, 375, 250), radial(o, 230, rgb(0xFFF3B0, 0.38F), rgb(0xFFD9F0, 0.16F)));
  constexpr int kRays = 16;
  // Stepping by 2 fills every other sixteenth of the circle: eight wedges of 22.5 degrees with
  // equal gaps. Their reach of 400 passes the corners, about 225 from the middle.
  for (int i = 0; i < kRays; i += 2) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kRays;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kRays;
    const float r = 400;
    c.fill(intersect(polygon({o,
                              {o.x + r * std::cos(a0), o.y + r * std::sin(a0)},
                              {o.x + r * std::cos(a1), o.y + r * std::sin(a1)}}),
                     rect(0, 0, 375, 250)),
           radial(o, 230, rgb(0xFFFFFF, 0.42F), rgb(0xFFE27A, 0.16F)));
  }
  // The paint fades to zero alpha at the circle's own radius, so no edge shows.
  c.fill(circle(o, 70), radial(o, 70, rgb(0xFFFFFF, 0.55F), rgb(0xFFFFFF, 0.0F)));
  return c;
}

}  // namespace

// Hands over the functions uncalled; the catalogue runs one when its texture has to be drawn.
void add_card_pictures(PictureTable& cat) {
  cat.add("Omede1", omede_star);
  cat.add("Omede2", omede_cup);
  cat.add("Omede3", omede_medal);
  cat.add("Omede4", omede_sun);
  cat.add("OmedeSpark", spark);
  cat.add("OmedeConfetti", confetti);
  cat.add("OmedeGlow", glow);
}

}  // namespace design::art
