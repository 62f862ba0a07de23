// The drum pads and cymbals.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

Canvas drum(Rgba shell, int mark) {
  Canvas c(200, 200, kDrumScale);
  // y points up. A centre at 104 instead of 100 leaves 12 units below the disc and 4 above, which
  // makes room for the shadow shifted 5 down.
  const P o{100, 104};
  const Shape rim = circle(o, 92);
  c.shadow(rim, {0, -5}, 3, with_alpha(kInk, 0.35F));
  inked(c, rim, radial({o.x - 30, o.y + 40}, 150, shade(shell, 0.3F), shade(shell, -0.15F)), 3.5F);
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees starting at 22.5, so no lug sits straight up or sideways. At radius 84
    // they span 78.5 to 89.5, between the head's edge at 72 and the rim's at 92.
    const float a = static_cast<float>(i) * kPi / 4.0F + kPi / 8.0F;
    inked(c, circle({o.x + 84 * std::cos(a), o.y + 84 * std::sin(a)}, 5.5F), rgb(0xE8ECF4), 2);
  }
  const Shape head = circle(o, 72);
  inked(c, head, radial({o.x - 20, o.y + 24}, 90, rgb(0xFFFFFF), rgb(0xE8E2D2)), 3, shade(shell, -0.45F));
  c.fill(ring(circle(o, 64), 2), with_alpha(shade(shell, -0.3F), 0.25F));
  switch (mark) {
    case 0:
      inked(c, star_shape(o, 36), shell, 3);
      break;
    case 1:
      // Seven wires, y from -36 to 36. At 36 the head is still about 62 wide to each side, so the
      // 50-unit half length stays inside it.
      for (float y = -36; y <= 36; y += 12) {
        c.fill(segment({o.x - 50, o.y + y}, {o.x + 50, o.y + y}, 1.5F),
               with_alpha(shade(shell, -0.3F), 0.35F));
      }
      inked(c, circle(o, 16), shell, 2.5F);
      break;
    default:
      // The dot grows with the mark and tells the toms apart: 2, 3 and 4 give radii 18, 22 and 26.
      inked(c, circle(o, 10 + 4.0F * static_cast<float>(mark)), with_alpha(shell, 0.85F), 2.5F);
  }
  return c;
}

Canvas cymbal(Rgba light, Rgba dark, int kind) {
  Canvas c(200, 200, kDrumScale);
  const P o{100, 104};
  const Rgba ink = rgb(0x6B4A0B);
  const Shape disc = circle(o, 92);
  c.shadow(disc, {0, -5}, 3, with_alpha(kInk, 0.35F));
  if (kind == 1) {  // hi-hat: the lower cymbal peeks out below the upper one
    inked(c, circle({o.x, o.y - 8}, 88), dark, 3.5F, ink);
  }
  // The upper hi-hat ends at y = 22 and the lower one at 8, so 14 units show below; at the top the
  // upper one reaches further and hides it.
  const Shape top = kind == 1 ? circle({o.x, o.y + 4}, 86) : disc;
  inked(c, top, radial({o.x - 30, o.y + 36}, 130, light, dark), 3.5F, ink);
  // Grooves at radii 28, 40, 52, 64 and 76. The bell is painted afterwards, so the larger one of
  // kind 2 (radius 30) covers the innermost groove.
  for (float r = 28; r < 86; r += 12) {
    c.fill(ring(circle(kind == 1 ? P{o.x, o.y + 4} : o, r), 1.5F), with_alpha(ink, 0.3F));
  }
  const float bell = kind == 2 ? 30 : 20;
  const P bo = kind == 1 ? P{o.x, o.y + 4} : o;
  inked(c, circle(bo, bell), radial({bo.x - 6, bo.y + 8}, bell * 1.4F, shade(light, 0.5F), light), 3, ink);
  c.fill(arc(o, 62, 110, 160, 7), with_alpha(kWhite, 0.55F));
  inked(c, circle(bo, 5), rgb(0x9AA0B0), 2, ink);
  return c;
}

// The light and the ripple are soft shapes: few pixels are enough.
constexpr float kSoftScale = 0.4F;

// The light a pad gives as it sounds: a soft white glow over the pad, brightest in the middle.
Canvas pad_flash() {
  Canvas c(200, 200, kSoftScale);
  const P o{100, 104};
  // Same centre and radius as a pad's disc, so the two line up when shown at the same size.
  c.fill(circle(o, 92), radial(o, 92, rgb(0xFFFFFF, 0.75F), rgb(0xFFF6C8, 0.15F)));
  return c;
}

// The ring that spreads from a pad as it sounds.
Canvas pad_ripple() {
  Canvas c(200, 200, kSoftScale);
  // Centred on the canvas, unlike the pads, so the ring stays in place when the picture is scaled
  // about its middle.
  const P o{100, 100};
  c.fill(ring(circle(o, 88), 7), rgb(0xFFFFFF, 0.85F));
  c.fill(ring(circle(o, 80), 3), rgb(0xFFD21F, 0.6F));
  return c;
}

}  // namespace

// Nothing is drawn here; the table keeps the functions for later. Lookup is by exact,
// case-sensitive name, so keep each spelling as it is.
void add_drum_pictures(PictureTable& cat) {
  cat.add("Drum_Bass", [] { return drum(rgb(0xE53935), 0); });
  cat.add("Drum_Snare", [] { return drum(rgb(0x1E88E5), 1); });
  cat.add("Drum_Hitam", [] { return drum(rgb(0x43A047), 2); });
  cat.add("Drum_FloorTam", [] { return drum(rgb(0x8E24AA), 3); });
  cat.add("Drum_LowTam", [] { return drum(rgb(0xFB8C00), 4); });
  cat.add("Drum_Hiat", [] { return cymbal(rgb(0xFFF1A6), rgb(0xE3A81E), 1); });
  cat.add("Drum_Cymbal1", [] { return cymbal(rgb(0xFFF1A6), rgb(0xE3A81E), 0); });
  cat.add("Drum_cymbal2", [] { return cymbal(rgb(0xFFD9B0), rgb(0xD9782B), 0); });
  cat.add("Drum_RideCymbal", [] { return cymbal(rgb(0xFFF6C8), rgb(0xC9A227), 2); });
  cat.add("DrumFlash", pad_flash);
  cat.add("DrumRipple", pad_ripple);
}

}  // namespace design::art
