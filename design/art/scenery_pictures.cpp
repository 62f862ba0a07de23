// Scenery: the sky, the car, the picture-book pages and the credit cards.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

// s sets the size: the cloud is 3s wide, with its flat base at o.y - 0.6s. The parts are united
// before the fill, so a translucent colour does not build up where they overlap.
void cloud(Canvas& c, P o, float s, Rgba col) {
  c.fill(unite({circle({o.x - s * 0.9F, o.y}, s * 0.6F), circle({o.x, o.y + s * 0.25F}, s * 0.8F),
                circle({o.x + s * 0.9F, o.y}, s * 0.6F),
                round_rect(o.x - s * 1.5F, o.y - s * 0.6F, o.x + s * 1.5F, o.y, s * 0.3F)}),
         col);
}

Canvas back() {
  Canvas c(480, 270, kBackScale);
  const Shape all = rect(0, 0, 480, 270);
  c.fill(all, vgrad(all, rgb(0xDDF2FF), rgb(0xFFFFFF)));
  cloud(c, {90, 215}, 26, rgb(0xFFFFFF));
  cloud(c, {330, 228}, 20, rgb(0xFFFFFF));
  cloud(c, {420, 170}, 14, rgb(0xFFFFFF, 0.9F));
  // The hills are the tops of big circles centred below the canvas: they peak at y = -160 + 260 =
  // 100 and at -220 + 300 = 80.
  c.fill(circle({160, -160}, 260), rgb(0xE6F7DA));
  c.fill(circle({420, -220}, 300), rgb(0xD8F1C8));
  // The fixed seed gives the same scatter on each drawing; an extra draw from rng would move the
  // stars after it.
  Lcg rng{5};
  for (int i = 0; i < 18; ++i) {
    c.fill(star({rng.next() * 480, 90 + rng.next() * 170}, 5, 5, 2.2F, rng.next() * 70), rgb(0xFFF3B8));
  }
  return c;
}

Canvas car() {
  Canvas c(256, 128);
  c.fill(ellipse({128, 14}, 104, 8), with_alpha(kInk, 0.25F));
  const Rgba red = rgb(0xFF5252);
  const Shape cabin = round_rect(66, 60, 180, 114, 24);
  const Shape body = round_rect(14, 28, 242, 80, 24);
  // Cabin and windows go before the body, whose top at 80 then covers the cabin's lower edge at 60
  // and the windows' at 70.
  inked(c, cabin, vgrad(cabin, shade(red, 0.2F), red), 3.5F);
  inked(c, round_rect(78, 70, 118, 104, 10), rgb(0xBDE9FF), 3);
  inked(c, round_rect(128, 70, 168, 104, 10), rgb(0xBDE9FF), 3);
  c.fill(segment({86, 98}, {96, 78}, 4), with_alpha(kWhite, 0.8F));
  inked(c, body, vgrad(body, shade(red, 0.25F), shade(red, -0.12F)), 3.5F);
  c.fill(round_rect(30, 62, 226, 70, 4), with_alpha(kWhite, 0.45F));
  inked(c, circle({232, 54}, 8), rgb(0xFFE45C), 2.5F);
  inked(c, round_rect(14, 44, 26, 58, 4), rgb(0xFF9B21), 2.5F);
  inked(c, round_rect(118, 48, 140, 54, 3), rgb(0xFFFFFF), 2);
  // The wheels come last, over the body's lower edge, and reach down to y = 7, into the ground
  // shadow.
  for (const float x : {70.0F, 186.0F}) {
    inked(c, circle({x, 30}, 23), rgb(0x2E2E3A), 3, rgb(0x14151F));
    inked(c, circle({x, 30}, 10), rgb(0xD8DCE6), 2.5F, rgb(0x14151F));
  }
  return c;
}

// The card's shape, 4 units in from the canvas edge so that border and shadow have room. The
// slides also use it as a mask for scenery that would run over the edge.
Shape page(const Canvas& c) {
  return round_rect(4, 4, static_cast<float>(c.width()) - 4, static_cast<float>(c.height()) - 4, 24);
}

// Petal centres lie r from o, 72 degrees apart, and each petal has radius 0.75r, so neighbours
// overlap. The yellow middle goes last and covers the gap of 0.25r they leave.
void flower(Canvas& c, P o, float r, Rgba petal) {
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 5;
    inked(c, circle({o.x + r * std::cos(a), o.y + r * std::sin(a)}, r * 0.75F), petal, 2);
  }
  inked(c, circle(o, r * 0.6F), rgb(0xFFD21F), 2);
}

// Any n outside 1 to 3 gives the garden; the table asks for 1 to 4.
Canvas slide(int n) {
  Canvas c(384, 216, kPageScale);
  const Shape pg = page(c);
  c.shadow(pg, {0, -2}, 2, with_alpha(kInk, 0.3F));
  switch (n) {
    case 1: {  // meadow in the sun
      c.fill(pg, vgrad(pg, rgb(0x7FD0FF), rgb(0xD6F1FF)));
      sunburst(c, {300, 160}, 38, rgb(0xFFC400));
      cloud(c, {110, 168}, 18, kWhite);
      c.fill(intersect(pg, circle({100, -250}, 330)), rgb(0x7ED957));
      c.fill(intersect(pg, circle({330, -300}, 360)), rgb(0x5CC83A));
      flower(c, {70, 40}, 9, rgb(0xFF6FB5));
      flower(c, {180, 55}, 8, rgb(0xFFFFFF));
      flower(c, {290, 35}, 10, rgb(0xA45BE8));
      break;
    }
    case 2: {  // night sky
      c.fill(pg, vgrad(pg, rgb(0x1B1F5E), rgb(0x4A3A9A)));
      // The bite is shifted up and right by about 21.6 units, so the crescent is thickest at the
      // lower left, 36 + 21.6 - 32 = 25.6, and open on the opposite side.
      const Shape moon = subtract(circle({290, 150}, 36), circle({308, 162}, 32));
      c.shadow(moon, {0, 0}, 10, rgb(0xFFF3B0, 0.5F));
      c.fill(moon, rgb(0xFFF07A));
      Lcg rng{9};
      for (int i = 0; i < 22; ++i) {
        const P at{20 + rng.next() * 340, 70 + rng.next() * 130};
        c.fill(star(at, 5, 4 + rng.next() * 6, 2, rng.next() * 70), rgb(0xFFF7C2));
      }
      c.fill(intersect(pg, circle({190, -420}, 480)), rgb(0x2C2A6E));
      break;
    }
    case 3: {  // under the sea
      c.fill(pg, vgrad(pg, rgb(0x5AD2F4), rgb(0x1769C2)));
      // Ten circles centred on the page's top edge, so just their lower halves show, as scallops.
      // At 40 apart with radius 24 they overlap by 8.
      for (float x = 10; x < 384; x += 40) {
        c.fill(intersect(pg, circle({x + 20, 212}, 24)), rgb(0xBDEFFF, 0.6F));
      }
      c.fill(intersect(pg, ellipse({192, -10}, 260, 44)), rgb(0xF5DC9A));
      struct Fish {
        P at;
        float s = 0;
        std::uint32_t col = 0;
      };
      for (const Fish& f :
           {Fish{{120, 120}, 30, 0xFF9B21}, Fish{{270, 80}, 22, 0xFFD21F}, Fish{{250, 160}, 18, 0xFF6FB5}}) {
        const Rgba col = rgb(f.col);
        // The tail goes first, with its tip at 0.8s inside the body's end at s, so the body hides
        // the joint. For the first fish the body spans x 90 to 150 and the tail 72 to 96.
        inked(c,
              triangle({f.at.x - f.s * 0.8F, f.at.y}, {f.at.x - f.s * 1.6F, f.at.y + f.s * 0.6F},
                       {f.at.x - f.s * 1.6F, f.at.y - f.s * 0.6F}),
              col, 2.5F);
        inked(c, ellipse(f.at, f.s, f.s * 0.62F), col, 2.5F);
        c.fill(circle({f.at.x + f.s * 0.45F, f.at.y + f.s * 0.12F}, f.s * 0.12F), kInk);
      }
      for (const P b : {P{60, 60}, P{72, 90}, P{330, 120}, P{340, 150}}) {
        c.fill(ring(circle(b, 6), 2), rgb(0xFFFFFF, 0.8F));
      }
      break;
    }
    default: {  // garden with a butterfly
      c.fill(pg, vgrad(pg, rgb(0xFFF3C4), rgb(0xFFDFA8)));
      c.fill(intersect(pg, rect(0, 0, 384, 70)), rgb(0x7ED957));
      for (int i = 0; i < 6; ++i) {
        const float x = 40 + static_cast<float>(i) * 60;
        // Every second stem is 20 taller; a flower's centre is 2 above its stem's end, so the head
        // hides it.
        c.fill(segment({x, 30}, {x, 90 + static_cast<float>(i % 2) * 20}, 4), rgb(0x3F9E2E));
        flower(c, {x, 92 + static_cast<float>(i % 2) * 20}, 11, note_colour(i));
      }
      const P b{250, 150};
      // s mirrors the wings. Their inner edges lie 2 and 4 from the middle, so the body, 5 to each
      // side and drawn afterwards, covers them.
      for (const float s : {-1.0F, 1.0F}) {
        inked(c, ellipse({b.x + s * 20, b.y + 8}, 18, 22), rgb(0xFF6FB5), 2.5F);
        inked(c, ellipse({b.x + s * 16, b.y - 16}, 12, 13), rgb(0xA45BE8), 2.5F);
      }
      inked(c, ellipse(b, 5, 24), kInk, 1);
      c.fill(curve({b.x - 2, b.y + 22}, {b.x - 8, b.y + 36}, {b.x - 16, b.y + 38}, 2.5F), kInk);
      c.fill(curve({b.x + 2, b.y + 22}, {b.x + 8, b.y + 36}, {b.x + 16, b.y + 38}, 2.5F), kInk);
    }
  }
  // Drawn after the scene, so the ink line covers the edges where hills and waves were cut.
  c.outline(pg, 3, kInk);
  return c;
}

// n picks from both colour tables as n - 1 without a check, so it must be 1 to 5.
Canvas credit(int n) {
  Canvas c(384, 216, kPageScale);
  const Shape pg = page(c);
  const std::array<std::uint32_t, 5> tops{0xFFF3C4, 0xE6F7FF, 0xFFEAF2, 0xFFEBD6, 0xF3EBFF};
  const std::array<std::uint32_t, 5> rims{0xFFB300, 0x2E8BFF, 0xFF5C93, 0xFB8C00, 0xA45BE8};
  const Rgba rim = rgb(rims[static_cast<std::size_t>(n - 1)]);
  c.shadow(pg, {0, -2}, 2, with_alpha(kInk, 0.3F));
  c.fill(pg, vgrad(pg, rgb(tops[static_cast<std::size_t>(n - 1)]), kWhite));
  c.fill(round_rect(40, 24, 344, 84, 18), with_alpha(kWhite, 0.85F));
  c.outline(round_rect(40, 24, 344, 84, 18), 2.5F, with_alpha(rim, 0.8F));
  // The strip tells which of the five cards this is: one dot for each, this card's big and in its colour.
  for (int i = 1; i <= 5; ++i) {
    // The dots are 52 apart around the middle one: x = 88, 140, 192, 244 and 296.
    const P at{192 + static_cast<float>(i - 3) * 52, 54};
    if (i == n) {
      inked(c, circle(at, 17), rim, 2.5F);
    } else {
      c.fill(circle(at, 10), with_alpha(rgb(rims[static_cast<std::size_t>(i - 1)]), 0.45F));
    }
  }
  const P o{192, 148};
  const float u = 46;
  switch (n) {
    case 1:
      icon_star_face(c, o, u, false);
      break;
    case 2:
      icon_piano(c, o, u, false);
      break;
    case 3:
      icon_two_notes(c, o, u, false, rgb(0xFF5C93));
      break;
    case 4:
      icon_drum(c, o, u, false);
      break;
    default: {
      const Shape heart = unite({circle({o.x - 20, o.y + 10}, 24), circle({o.x + 20, o.y + 10}, 24),
                                 polygon({{o.x - 42, o.y}, {o.x + 42, o.y}, {o.x, o.y - 44}})});
      inked(c, heart, vgrad(heart, rgb(0xFF8FB1), rgb(0xFF3B6B)), 3);
      c.fill(ellipse({o.x - 26, o.y + 18}, 7, 10), with_alpha(kWhite, 0.7F));
    }
  }
  for (const float x : {70.0F, 314.0F}) {
    inked(c, star({x, 150}, 5, 16, 7), rim, 2);
  }
  c.outline(pg, 8, rim);
  c.outline(pg, 3, kInk);
  return c;
}

}  // namespace

// The loop limits match the cases in slide() and the five colours in credit(). The number is
// captured by value, since the functions can run after the loop.
void add_scenery_pictures(PictureTable& cat) {
  cat.add("Back", back);
  cat.add("Car", car);
  for (int i = 1; i <= 4; ++i) {
    cat.add("Slide" + std::to_string(i), [i] { return slide(i); });
  }
  for (int i = 1; i <= 5; ++i) {
    cat.add("Credit" + std::to_string(i), [i] { return credit(i); });
  }
}

}  // namespace design::art
