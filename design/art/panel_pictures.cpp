// Frames and panels: text-button pills, the menu panel, the touch area, the logo, the do-re-mi strip.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/art/kit.h"
#include "design/key_geometry.h"
#include "keyboard/key_table.h"

namespace design::art {

namespace {

// Draws both states in one 240 by 96 frame with the same outline, so they can be exchanged without
// the edge moving. The pressed state differs in colour and in a shadow dropped 2 units instead of
// 5; y grows upwards, so a negative offset falls below the shape.
Canvas pill(bool on) {
  Canvas c(240, 96);
  const Shape s = round_rect(6, 12, 234, 90, 39);
  const Rgba col = rgb(0xFF8A00);
  const Rgba rim = rgb(0x2E8BFF);
  c.shadow(s, {0, on ? -2.0F : -5.0F}, 4, with_alpha(kInk, 0.35F));
  if (on) {
    c.fill(s, vgrad(s, shade(col, 0.3F), col));
    c.outline(s, 8, shade(col, -0.3F));
  } else {
    c.fill(s, vgrad(s, kWhite, rgb(0xE8F2FF)));
    c.outline(s, 8, rim);
  }
  // The thin ink line goes over the 8 unit rim. Drawn first, it would be hidden by the wider
  // stroke on the same edge.
  c.outline(s, 3, kInk);
  return c;
}

// The title's language buttons: a night-blue pill with a golden rim. Its face is dark enough that both the
// chosen language's red label and the other's white one read on it at a contrast of at least 4.5:1.
Canvas language_pill() {
  Canvas c(240, 96);
  const Shape s = round_rect(6, 12, 234, 90, 39);
  c.shadow(s, {0, -5}, 4, with_alpha(kInk, 0.35F));
  c.fill(s, vgrad(s, rgb(0x0C0C30), rgb(0x06061A)));
  c.outline(s, 7, rgb(0xFFC83D));
  c.outline(s, 3, kInk);
  return c;
}

// A translucent white veil over the background, with soft bubbles: the object the colour button tints.
// Tinted with a pure colour it lays a light wash of that colour over the picture beneath, never a solid
// sheet of it.
Canvas wash() {
  Canvas c(240, 135, kBackScale);
  c.fill(rect(0, 0, 240, 135), rgb(0xFFFFFF, 0.22F));
  Lcg r{7};
  for (int i = 0; i < 14; ++i) {
    const P at{r.next() * 240, r.next() * 135};
    c.fill(circle(at, 6 + r.next() * 12), rgb(0xFFFFFF, 0.16F));
  }
  return c;
}

// The mark of a held key: a golden rim around it, thin so that tapping keys never flashes the screen.
Canvas key_held() {
  Canvas c(64, 64);
  c.fill(ring(round_rect(5, 5, 59, 59, 10), 7), rgb(0xFFC21F, 0.95F));
  c.fill(ring(round_rect(11, 11, 53, 53, 6), 3), rgb(0xFFFFFF, 0.7F));
  return c;
}

Canvas panel() {
  Canvas c(160, 160);
  const Shape s = round_rect(8, 10, 152, 152, 36);
  c.shadow(s, {0, -4}, 5, with_alpha(kInk, 0.3F));
  c.fill(s, vgrad(s, kWhite, rgb(0xF2F8FF)));
  c.outline(s, 8, rgb(0x8FD3FF));
  c.outline(s, 3, kInk);
  return c;
}
Canvas touch_area() {
  Canvas c(64, 64);
  const Shape s = round_rect(2, 2, 62, 62, 20);
  c.fill(s, rgb(0xFFFFFF, 0.14F));
  c.outline(s, 3, rgb(0xFFFFFF, 0.45F));
  return c;
}

// The title decoration: a rainbow over a little keyboard, between two clouds.
Canvas logo() {
  Canvas c(400, 180);
  const P o{200, 14};
  // The radii run 150, 138, down to 78. A stroke of 12.5 against a step of 12 makes neighbouring
  // bands overlap slightly, so no seam shows. The intersection cuts the feet level at y 24.
  for (int i = 0; i < 7; ++i) {
    const float r = 150 - static_cast<float>(i) * 12;
    c.fill(intersect(arc(o, r, 0, 180, 12.5F), rect(0, 24, 400, 180)), note_colour(i));
  }
  for (const P at : {P{70, 34}, P{330, 34}}) {
    const Shape cl =
        unite({circle({at.x - 34, at.y}, 25), circle({at.x, at.y + 14}, 34), circle({at.x + 34, at.y}, 25),
               round_rect(at.x - 59, at.y - 25, at.x + 59, at.y, 12)});
    inked(c, cl, kWhite, 3);
  }
  icon_keys(c, {200, 50}, 38, -1);
  for (const P at : {P{40, 140}, P{360, 140}, P{200, 150}}) {
    inked(c, grow(star(at, 5, 15, 6.5F), 1.5F), rgb(0xFFD21F), 2.5F, rgb(0x7A4B00));
  }
  return c;
}

Canvas moji(bool japanese) {
  Canvas c(1600, 96, kMojiScale);
  const std::array<const char*, 7> kana_names{"do", "re", "mi", "fa", "so", "ra", "si"};
  const char latin_names[] = "CDEFGAB";
  // One bubble centred on each white key; the strip is laid with its centre at canvas x 0.
  int white = 0;
  // Skipped keys leave before white is advanced, so the index counts only the keys that get a
  // bubble.
  for (const KeyInfo& key : all_keys()) {
    if (key.shape == ::KeyShape::G2S) {
      continue;
    }
    // The position in CDEFGAB picks the colour and both names: E gives 2, hence "mi" and 'E'. This
    // relies on note_name being non-empty and starting with one of those seven letters.
    const int note = static_cast<int>(std::string_view("CDEFGAB").find(key.note_name.front()));
    // 800 is half the canvas width, so a key centre of 0 lands in the middle of the picture.
    const P o{keys::white_centre(white++) + 800.0F, 48};
    const Rgba col = note_colour(note);
    const Shape b = circle(o, keys::kLetterRadius);
    c.shadow(b, {0, -3}, 3, with_alpha(kInk, 0.3F));
    inked(c, b, radial({o.x - 12, o.y + 14}, 60, shade(col, 0.4F), col), 3.5F, shade(col, -0.45F));
    const Glyph g = japanese ? kana(kana_names[static_cast<std::size_t>(note)]) : latin(latin_names[note]);
    letter(c, g, o.x - 24, o.y - 25, 48, 50, 8, kWhite, kInk);
  }
  return c;
}

}  // namespace

void add_panel_pictures(PictureTable& cat) {
  cat.add("Pill", [] { return pill(false); }, {48, 44, 48, 44});
  cat.add("PillOn", [] { return pill(true); }, {48, 44, 48, 44});
  cat.add("BtnLang", language_pill, {48, 44, 48, 44});
  cat.add("Wash", wash);
  cat.add("KeyHeld", key_held, {16, 16, 16, 16});
  cat.add("Panel", panel, {48, 48, 48, 48});
  cat.add("TouchArea", touch_area, {24, 24, 24, 24});
  cat.add("Logo", logo);

  cat.add("MojiJ", [] { return moji(true); });
  cat.add("MojiE", [] { return moji(false); });
}

}  // namespace design::art
