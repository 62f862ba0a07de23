// The lesson stars: white with a dark outline and a face, so an image colour tints them.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

// The shadow goes down first, so the star covers all but the part its offset pushes out below.
void white_star(Canvas& c, const Shape& s) {
  c.shadow(s, {0, -4}, 4, with_alpha(kInk, 0.3F));
  inked(c, s, vgrad(s, kWhite, rgb(0xF2ECDA)), 4.5F, rgb(0x4A3B1F));
}

Canvas star_a() {
  Canvas c(128, 128);
  const P o{64, 62};
  white_star(c, grow(star(o, 5, 55, 24), 1));
  face(c, o, 55);
  return c;
}

Canvas star_b() {
  Canvas c(128, 128);
  const P o{64, 62};
  white_star(c, star_shape(o, 56));
  face(c, o, 56);
  c.fill(star({100, 104}, 4, 12, 3), rgb(0xFFFFFF));
  c.outline(star({100, 104}, 4, 12, 3), 2, rgb(0x4A3B1F));
  return c;
}

Canvas star_c() {
  Canvas c(160, 160);
  const P o{80, 78};
  const Shape halo = ring(circle(o, 72), 6);
  // The ring widened by 1.5 lies under the white one, leaving a thin dark rim along both edges.
  c.fill(grow(halo, 1.5F), rgb(0x4A3B1F));
  c.fill(halo, kWhite);
  white_star(c, star_shape(o, 64));
  face(c, o, 64);
  return c;
}

Canvas star_hpb() {
  Canvas c(128, 128);
  const P o{64, 54};
  white_star(c, star_shape(o, 50));
  face(c, o, 50);
  const Shape hat = polygon({{48, 96}, {80, 96}, {67, 124}});
  c.fill(hat, kWhite);
  // Clipped to the hat so the band follows its slanted sides; the outline comes later to stay
  // unbroken over it.
  c.fill(intersect(hat, rect(0, 104, 128, 110)), rgb(0xFF9EC0));
  c.outline(hat, 3, rgb(0x4A3B1F));
  inked(c, circle({67, 122}, 5), rgb(0xFF9EC0), 2, rgb(0x4A3B1F));
  return c;
}

}  // namespace

// Offsets are fractions of r, so the face scales with its star: at r 50 the eyes sit 10 units
// either side of o and 3 above. The glint's own shift ignores side, so both glints lean the same
// way.
void face(Canvas& c, P o, float r) {
  for (const float side : {-1.0F, 1.0F}) {
    c.fill(ellipse({o.x + side * r * 0.2F, o.y + r * 0.06F}, r * 0.06F, r * 0.1F), kInk);
    c.fill(circle({o.x + side * r * 0.2F - r * 0.02F, o.y + r * 0.1F}, r * 0.025F), kWhite);
    c.fill(circle({o.x + side * r * 0.34F, o.y - r * 0.1F}, r * 0.075F), rgb(0xFF7FA5, 0.5F));
  }
  c.fill(arc({o.x, o.y - r * 0.02F}, r * 0.15F, 200, 340, r * 0.055F), kInk);
}

// The outer radius gives up the 5 units that grow adds back: r 56 starts from radii 51 and 24.64.
Shape star_shape(P o, float r) { return grow(star(o, 5, r - 5, r * 0.44F), 5); }

void add_star_pictures(PictureTable& cat) {
  cat.add("StarA", star_a);
  cat.add("StarB", star_b);
  cat.add("StarC", star_c);
  cat.add("HpbA", star_hpb);
  cat.add_alias("Star", "StarA");
}

}  // namespace design::art
