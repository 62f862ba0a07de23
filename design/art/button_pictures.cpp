// The round buttons and their icons.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

using Icon = ButtonIcon;

// Icon helpers: u is the icon's half size in pixels, o its centre.
P at(P o, float u, float x, float y) { return {o.x + x * u, o.y + y * u}; }

// The disc turns into the button's own colour when pressed, so a coloured icon switches to white
// there to stay visible.
Rgba icon_fill(Rgba col, bool on) { return on ? kWhite : col; }

// The slash ends at (±0.55, ±0.55), which is 0.778u from the centre and so on the middle line of
// the ring, whose band runs from 0.68u to 0.88u. Uniting the two first makes them one shape with
// one edge, so no ink line cuts across where they meet.
void icon_none(Canvas& c, P o, float u, bool on) {
  const Rgba col = on ? kWhite : rgb(0x8A94A6);
  const Shape s = unite(ring(circle(o, u * 0.78F), u * 0.2F),
                        segment(at(o, u, -0.55F, -0.55F), at(o, u, 0.55F, 0.55F), u * 0.2F));
  inked(c, s, col, 2.5F);
}

// The tail is a triangle that narrows to a point at the lower left. It goes down first, at alpha
// 0.6, because the star must cover its wide end.
void icon_shot(Canvas& c, P o, float u, bool on) {
  const Rgba col = on ? kWhite : rgb(0xFFC400);
  const Shape t = polygon({at(o, u, -0.05F, 0.5F), at(o, u, 0.45F, 0.05F), at(o, u, -0.9F, -0.9F)});
  c.fill(t, with_alpha(on ? kWhite : rgb(0xFFB300), 0.6F));
  inked(c, star_shape(at(o, u, 0.22F, 0.3F), u * 0.66F), col, 3);
}

// A shadow with no offset works as a glow: with blur 6 it fades out 6 units beyond the beam on
// every side. It has to be painted before the beam, or it would tint the beam itself. The white
// core is a third of the beam's width, 0.14u of 0.42u.
void icon_beam(Canvas& c, P o, float u, bool on) {
  const Shape b = segment(at(o, u, 0, -0.85F), at(o, u, 0, 0.85F), u * 0.42F);
  c.shadow(b, {0, 0}, 6, rgb(on ? 0xFFFFFF : 0x3FD8FF, 0.6F));
  inked(c, b, on ? rgb(0xD8FAFF) : rgb(0x3FD8FF), 2.5F);
  c.fill(segment(at(o, u, 0, -0.7F), at(o, u, 0, 0.7F), u * 0.14F), kWhite);
}

void icon_lights(Canvas& c, P o, float u, bool) {
  sunburst(c, at(o, u, -0.22F, 0.2F), u * 0.78F, rgb(0xFF9B21));
  sunburst(c, at(o, u, 0.5F, -0.5F), u * 0.5F, rgb(0xFF6FB5));
}

// Seven dots on a half circle, from 180 degrees at the left (i = 0) over the top (i = 3) to 0
// degrees at the right (i = 6). Neighbours are about 0.37u apart and 0.4u wide, so each dot
// slightly covers the one before it.
void icon_rainbow(Canvas& c, P o, float u, bool) {
  for (int i = 0; i < 7; ++i) {
    const float a = kPi - static_cast<float>(i) * kPi / 6.0F;
    inked(c, circle(at(o, u, 0.72F * std::cos(a), -0.25F + 0.72F * std::sin(a)), u * 0.2F), note_colour(i),
          2);
  }
}

void icon_cake(Canvas& c, P o, float u, bool) {
  const Shape body = round_rect(o.x - u * 0.8F, o.y - u * 0.7F, o.x + u * 0.8F, o.y + u * 0.15F, u * 0.18F);
  inked(c, body, vgrad(body, rgb(0xFFB3CF), rgb(0xFF7FAA)), 2.5F);
  std::vector<Shape> cream;
  // The steps give five blobs, at -0.6, -0.3, 0, 0.3 and 0.6. The bound is 0.61 because repeated
  // float additions may land a little above 0.6 and would then lose the last blob.
  for (float x = -0.6F; x <= 0.61F; x += 0.3F) {
    cream.push_back(circle(at(o, u, x, 0.1F), u * 0.17F));
  }
  inked(c, unite(std::move(cream)), rgb(0xFFFBF0), 2);
  const Shape candle = round_rect(o.x - u * 0.1F, o.y + u * 0.22F, o.x + u * 0.1F, o.y + u * 0.7F, u * 0.05F);
  inked(c, candle, rgb(0x8FD3FF), 2);
  const P f = at(o, u, 0, 0.85F);
  // The triangle's base passes through the circle just above its centre, so the union is a drop:
  // round below, pointed above.
  const Shape flame =
      unite(circle(f, u * 0.13F), triangle({f.x - u * 0.12F, f.y + u * 0.03F},
                                           {f.x + u * 0.12F, f.y + u * 0.03F}, {f.x, f.y + u * 0.36F}));
  inked(c, flame, rgb(0xFFB300), 2);
}

// Both note icons call this after inking their stems, so that the head covers the foot of the
// stem, which starts 0.26u right of the head's centre and so inside its 0.3u radius.
void note_head(Canvas& c, P head, float u, Rgba col) {
  inked(c, ellipse(head, u * 0.3F, u * 0.23F), col, 2.5F);
}

// The pressed state shows in two ways: the fill turns white and a second, wider sound arc appears.
// The arcs span -50 to 50 degrees, which opens them to the right, away from the box.
void icon_speaker(Canvas& c, P o, float u, bool on, Rgba col) {
  const Rgba fill = icon_fill(col, on);
  const Shape box =
      unite(round_rect(o.x - u * 0.85F, o.y - u * 0.3F, o.x - u * 0.4F, o.y + u * 0.3F, u * 0.08F),
            polygon({at(o, u, -0.5F, -0.3F), at(o, u, 0.05F, -0.75F), at(o, u, 0.05F, 0.75F),
                     at(o, u, -0.5F, 0.3F)}));
  inked(c, box, fill, 2.5F);
  inked(c, arc(at(o, u, 0.1F, 0), u * 0.4F, -50, 50, u * 0.16F), fill, 2);
  if (on) {
    inked(c, arc(at(o, u, 0.1F, 0), u * 0.75F, -50, 50, u * 0.16F), fill, 2);
  }
}

void icon_doremi(Canvas& c, P o, float u, bool on) {
  for (int i = 0; i < 3; ++i) {
    // Unpressed, the dots keep 30 percent of their note colour and take 70 percent grey; pressed,
    // they show it in full. The index i * 2 picks note colours 0, 2 and 4.
    const Rgba col = on ? note_colour(i * 2) : mix(note_colour(i * 2), rgb(0xB8BCC8), 0.7F);
    const P p = at(o, u, -0.58F + 0.58F * static_cast<float>(i), (i == 1) ? 0.22F : -0.12F);
    inked(c, circle(p, u * 0.34F), col, 2.5F);
    c.fill(circle({p.x - u * 0.1F, p.y + u * 0.1F}, u * 0.07F), with_alpha(kWhite, on ? 0.9F : 0.6F));
  }
}

void icon_glyph(Canvas& c, P o, float u, const Glyph& g, Rgba col) {
  letter(c, g, o.x - u * 0.62F, o.y - u * 0.72F, u * 1.24F, u * 1.44F, u * 0.26F, col, kInk);
}

// Painted from back to front. The chimney starts at 0.2u, below the slope of the roof at that
// place, so the roof painted later hides its foot; the roof also covers the top edge of the wall.
void icon_house(Canvas& c, P o, float u, bool) {
  inked(c, round_rect(o.x + u * 0.35F, o.y + u * 0.2F, o.x + u * 0.6F, o.y + u * 0.85F, u * 0.05F),
        rgb(0xB0705A), 2.5F);
  // Growing the triangle by 0.06u rounds its corners, since the distance around a sharp corner is
  // measured in a circle.
  const Shape roof =
      grow(triangle(at(o, u, -0.95F, 0.05F), at(o, u, 0.95F, 0.05F), at(o, u, 0, 0.85F)), u * 0.06F);
  const Shape wall = round_rect(o.x - u * 0.68F, o.y - u * 0.85F, o.x + u * 0.68F, o.y + u * 0.1F, u * 0.08F);
  inked(c, wall, rgb(0xFFE9B0), 2.5F);
  inked(c, roof, rgb(0xFF5A4B), 2.5F);
  inked(c, round_rect(o.x - u * 0.2F, o.y - u * 0.85F, o.x + u * 0.2F, o.y - u * 0.25F, u * 0.15F),
        rgb(0x8A5A3C), 2);
  inked(c, round_rect(o.x + u * 0.3F, o.y - u * 0.45F, o.x + u * 0.55F, o.y - u * 0.2F, u * 0.04F),
        rgb(0x8FD3FF), 2);
}

// The keyboard is drawn a little smaller and shifted down and left, which leaves the upper right
// to the bolt painted over it.
void icon_epiano(Canvas& c, P o, float u, bool) {
  icon_keys(c, at(o, u, -0.1F, -0.1F), u * 0.9F, -1);
  const Shape bolt =
      polygon({at(o, u, 0.55F, 1.0F), at(o, u, 0.25F, 0.35F), at(o, u, 0.52F, 0.38F), at(o, u, 0.38F, -0.15F),
               at(o, u, 0.95F, 0.55F), at(o, u, 0.66F, 0.52F), at(o, u, 0.85F, 1.0F)});
  inked(c, bolt, rgb(0xFFD21F), 2.5F);
}

void icon_organ(Canvas& c, P o, float u, bool) {
  const std::array<float, 5> heights{0.5F, 0.75F, 1.0F, 0.75F, 0.5F};
  for (int i = 0; i < 5; ++i) {
    const float cx = o.x + (static_cast<float>(i) - 2) * u * 0.38F;
    // The tallest pipe (1.0) ends at 0.75u above the centre and the outer ones (0.5) at 0.2u. All
    // of them stand at -0.45u, where the case painted last begins.
    const float top = o.y - u * 0.35F + heights[static_cast<std::size_t>(i)] * u * 1.1F;
    inked(c, round_rect(cx - u * 0.15F, o.y - u * 0.45F, cx + u * 0.15F, top, u * 0.14F),
          vgrad(rect(0, o.y - u, 1, top), rgb(0xFFF1A6), rgb(0xE3A81E)), 2.5F, rgb(0x6B4A0B));
    c.fill(ellipse({cx, o.y - u * 0.15F}, u * 0.08F, u * 0.06F), rgb(0x6B4A0B));
  }
  inked(c, round_rect(o.x - u * 0.95F, o.y - u * 0.85F, o.x + u * 0.95F, o.y - u * 0.45F, u * 0.1F),
        rgb(0xA0673A), 2.5F);
}

void icon_grand(Canvas& c, P o, float u, bool) {
  std::vector<P> lid{at(o, u, -0.9F, -0.2F), at(o, u, -0.9F, 0.5F)};
  for (int i = 0; i <= 12; ++i) {
    // The curved side runs from 90 degrees (i = 0) clockwise to -72 degrees (i = 12). From there
    // the outline goes to the right corner at a height of about -0.2u, a stretch that the strip of
    // keys, painted later from -0.42u to -0.16u, hides.
    const float a = kPi * (0.5F - static_cast<float>(i) / 12.0F * 0.9F);
    lid.push_back(at(o, u, 0.25F + 0.6F * std::cos(a), 0.15F + 0.38F * std::sin(a)));
  }
  lid.push_back(at(o, u, 0.9F, -0.2F));
  const Shape body = polygon(std::move(lid));
  inked(c, segment(at(o, u, -0.75F, -0.3F), at(o, u, -0.75F, -0.9F), u * 0.12F), rgb(0x23253A), 2);
  inked(c, segment(at(o, u, 0.75F, -0.3F), at(o, u, 0.75F, -0.9F), u * 0.12F), rgb(0x23253A), 2);
  inked(c, body, vgrad(body, rgb(0x5A5E80), rgb(0x23253A)), 2.5F);
  // The keys come after the legs and the body because they cover the tops of both legs and the
  // lower edge of the body.
  const Shape keys = round_rect(o.x - u * 0.9F, o.y - u * 0.42F, o.x + u * 0.9F, o.y - u * 0.16F, u * 0.04F);
  inked(c, keys, kWhite, 2);
  // Gives six black keys, at -0.7, -0.42, -0.14, 0.14, 0.42 and 0.7; the bound of 0.75 leaves room
  // for rounding in the sums.
  for (float x = -0.7F; x < 0.75F; x += 0.28F) {
    c.fill(rect(o.x + x * u, o.y - u * 0.3F, o.x + x * u + u * 0.1F, o.y - u * 0.17F), rgb(0x23253A));
  }
}

void icon_star_lesson(Canvas& c, P o, float u, bool) {
  inked(c, round_rect(o.x - u * 0.3F, o.y - u * 0.95F, o.x + u * 0.3F, o.y - u * 0.1F, u * 0.1F), kWhite,
        2.5F);
  inked(c, circle(at(o, u, 0, 0.05F), u * 0.16F), rgb(0x8AD8FF, 0.7F), 2, rgb(0x3A8ACF));
  inked(c, star_shape(at(o, u, 0, 0.58F), u * 0.55F), rgb(0xFFD21F), 2.5F, rgb(0x7A4B00));
}

void icon_lesson(Canvas& c, P o, float u, bool) { icon_keys(c, o, u, 1); }

void icon_book(Canvas& c, P o, float u, bool) {
  const Shape left =
      polygon({at(o, u, -0.95F, -0.6F), at(o, u, -0.95F, 0.65F), at(o, u, 0, 0.5F), at(o, u, 0, -0.75F)});
  const Shape right =
      polygon({at(o, u, 0.95F, -0.6F), at(o, u, 0.95F, 0.65F), at(o, u, 0, 0.5F), at(o, u, 0, -0.75F)});
  // The cover is both pages as one shape, grown by 0.12u. With the pages painted on top, it stays
  // visible as a rim around them.
  inked(c, grow(unite(left, right), u * 0.12F), rgb(0x26A69A), 2.5F);
  inked(c, left, rgb(0xFFFBF0), 2);
  inked(c, right, rgb(0xFFFBF0), 2);
  // Three lines of text, for y = 0.15, -0.1 and -0.35. Each drops by 0.1u towards the spine, close
  // to the slope of the page's top edge.
  for (float y = 0.15F; y > -0.5F; y -= 0.25F) {
    c.fill(segment(at(o, u, -0.75F, y + 0.15F), at(o, u, -0.2F, y + 0.05F), u * 0.07F), rgb(0xB8BCC8));
  }
  inked(c, star(at(o, u, 0.48F, 0.05F), 5, u * 0.3F, u * 0.13F), rgb(0xFFD21F), 2);
}

void icon_arrow(Canvas& c, P o, float u, bool right) {
  // Multiplying each x by -1 mirrors the arrow. That also reverses the order in which the corners
  // go round, which polygon() accepts, as its inside test does not depend on the direction.
  const float s = right ? 1.0F : -1.0F;
  const Shape a =
      grow(polygon({at(o, u, -0.7F * s, -0.25F), at(o, u, 0.05F * s, -0.25F), at(o, u, 0.05F * s, -0.65F),
                    at(o, u, 0.78F * s, 0), at(o, u, 0.05F * s, 0.65F), at(o, u, 0.05F * s, 0.25F),
                    at(o, u, -0.7F * s, 0.25F)}),
           u * 0.08F);
  inked(c, a, rgb(0x29B6F6), 2.5F);
}

void icon_menu(Canvas& c, P o, float u, bool) {
  for (int i = 0; i < 3; ++i) {
    const float y = 0.5F - 0.5F * static_cast<float>(i);
    inked(c, segment(at(o, u, -0.6F, y), at(o, u, 0.6F, y), u * 0.26F), rgb(0x7C4DFF), 2.5F);
  }
}

void icon_palette(Canvas& c, P o, float u, bool) {
  // The thumb hole is cut out of the shape rather than painted on it, so the button's disc shows
  // through.
  const Shape blob = subtract(ellipse(o, u * 0.95F, u * 0.78F), circle(at(o, u, 0.35F, -0.38F), u * 0.17F));
  inked(c, blob, rgb(0xFFF1D6), 2.5F, rgb(0x8A5A3C));
  const std::array<P, 6> dots{
      {{-0.5F, 0.2F}, {-0.2F, 0.5F}, {0.2F, 0.52F}, {0.55F, 0.25F}, {-0.45F, -0.25F}, {-0.05F, -0.45F}}};
  for (std::size_t i = 0; i < dots.size(); ++i) {
    // The dots' positions are in units of u, like those given to at(), and their order in the
    // array decides which of note colours 0 to 5 each gets.
    inked(c, circle(at(o, u, dots[i].x, dots[i].y), u * 0.16F), note_colour(static_cast<int>(i)), 2);
  }
}

void icon_smile(Canvas& c, P o, float u, bool) {
  inked(c, circle(o, u * 0.9F), radial(at(o, u, -0.3F, 0.3F), u * 1.4F, rgb(0xFFF07A), rgb(0xFFB81F)), 3,
        rgb(0x7A4B00));
  face(c, at(o, u, 0, 0.05F), u * 1.6F);
}

// A faint see-through pad for touch areas laid over other pictures.
Icon note_icon(void (*f)(Canvas&, P, float, bool, Rgba), Rgba col) {
  // Fixes the colour so that a painter with five parameters fits the ButtonIcon signature. Both
  // values are captured by copy, because the result is stored in a table entry and called long
  // after this function has returned.
  return [f, col](Canvas& c, P o, float u, bool on) { f(c, o, u, on, col); };
}

}  // namespace

// A pressed button sits 6 units lower and its shadow lies 2 units below it instead of 6, so it
// seems pushed in. At radius 68 the disc and its blurred shadow still fit the 160 units: the
// lowest shadow reaches y = 3 and the unpressed disc's top is at 152.
Canvas round_button(Rgba col, bool on, const ButtonIcon& icon) {
  Canvas c(160, 160, kButtonScale);
  const P o{80, on ? 78.0F : 84.0F};
  const float r = 68;
  const Shape disc = circle(o, r);
  c.shadow(disc, {0, on ? -2.0F : -6.0F}, 5, with_alpha(kInk, 0.35F));
  if (on) {
    c.fill(disc, linear({0, o.y + r}, shade(col, 0.3F), {0, o.y - r}, shade(col, -0.08F)));
    c.outline(disc, 10, shade(col, -0.28F));
  } else {
    c.fill(disc, linear({0, o.y + r}, kWhite, {0, o.y - r}, mix(kWhite, col, 0.14F)));
    // Outlines lie inside the edge, so the 3 units of ink painted next cover the outer part of
    // this ring and 7 units of colour remain visible.
    c.outline(disc, 10, col);
  }
  c.outline(disc, 3, kInk);
  // The highlight is clipped to the disc shrunk by 12, which keeps it 2 units clear of the 10 unit
  // ring.
  c.fill(intersect(ellipse({o.x, o.y + r * 0.52F}, r * 0.62F, r * 0.26F), grow(disc, -12)),
         with_alpha(kWhite, on ? 0.3F : 0.6F));
  // The icon's half size is 68 * 0.56, about 38 units. It is painted last, over the highlight.
  icon(c, o, r * 0.56F, on);
  return c;
}

// Eight rays, 45 degrees apart. Their round ends add 0.1r, so they start at 0.45r, just clear of
// the disc of 0.42r, and reach 1.1r: callers must leave that much room.
void sunburst(Canvas& c, P o, float r, Rgba col) {
  std::vector<Shape> rays;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0F;
    rays.push_back(segment({o.x + r * 0.55F * std::cos(a), o.y + r * 0.55F * std::sin(a)},
                           {o.x + r * std::cos(a), o.y + r * std::sin(a)}, r * 0.2F));
  }
  inked(c, unite(std::move(rays)), col, 2);
  inked(c, circle(o, r * 0.42F), radial(o, r * 0.42F, kWhite, col), 2.5F);
}

void icon_star_face(Canvas& c, P o, float u, bool) {
  const Shape s = star_shape(at(o, u, 0, 0.02F), u * 1.02F);
  inked(c, s, vgrad(s, rgb(0xFFF07A), rgb(0xFFB81F)), 3, rgb(0x7A4B00));
  face(c, at(o, u, 0, 0.02F), u * 1.02F);
}

// The right head and the right end of the beam are both 0.2u higher than the left ones, so the two
// stems have the same length, 1.1u.
void icon_two_notes(Canvas& c, P o, float u, bool on, Rgba col) {
  const Rgba fill = icon_fill(col, on);
  const P h1 = at(o, u, -0.55F, -0.55F);
  const P h2 = at(o, u, 0.45F, -0.35F);
  const Shape stems =
      unite({segment({h1.x + u * 0.26F, h1.y}, {h1.x + u * 0.26F, o.y + u * 0.55F}, u * 0.13F),
             segment({h2.x + u * 0.26F, h2.y}, {h2.x + u * 0.26F, o.y + u * 0.75F}, u * 0.13F),
             segment({h1.x + u * 0.26F, o.y + u * 0.55F}, {h2.x + u * 0.26F, o.y + u * 0.75F}, u * 0.26F)});
  inked(c, stems, fill, 2.5F);
  note_head(c, h1, u, fill);
  note_head(c, h2, u, fill);
}

void icon_note(Canvas& c, P o, float u, bool on, Rgba col) {
  const Rgba fill = icon_fill(col, on);
  const P head = at(o, u, -0.2F, -0.55F);
  const Shape stem = segment({head.x + u * 0.26F, head.y}, {head.x + u * 0.26F, o.y + u * 0.8F}, u * 0.14F);
  // The flag starts at the top of the stem, bends towards the control point at the right and ends
  // level with the icon's centre.
  const Shape flag = curve({head.x + u * 0.26F, o.y + u * 0.8F}, {o.x + u * 0.75F, o.y + u * 0.5F},
                           {o.x + u * 0.5F, o.y}, u * 0.16F);
  inked(c, unite(stem, flag), fill, 2.5F);
  note_head(c, head, u, fill);
}

// A row of piano keys; `red` marks one white key (or -1).
void icon_keys(Canvas& c, P o, float u, int red) {
  // Four white keys of 0.46u make a row 1.84u wide, centred by starting two key widths left of o.
  const float w = u * 0.46F;
  const float x0 = o.x - w * 2;
  for (int i = 0; i < 4; ++i) {
    const Shape k = round_rect(x0 + w * static_cast<float>(i), o.y - u * 0.75F,
                               x0 + w * static_cast<float>(i + 1), o.y + u * 0.65F, u * 0.08F);
    inked(c, k, i == red ? rgb(0xFF4B4B) : kWhite, 2.5F);
    if (i == red) {
      // The star's top is near -0.28u, below the feet of the black keys at -0.05u, so the black
      // keys painted afterwards do not touch it.
      c.fill(star({x0 + w * (static_cast<float>(i) + 0.5F), o.y - u * 0.45F}, 5, w * 0.36F, w * 0.15F),
             kWhite);
    }
  }
  // Black keys sit on the borders between white keys, so they need a loop of their own after it:
  // painted together, the next white key would cover half of each.
  for (int i = 1; i < 4; ++i) {
    if (i == 2 && red < 0) {
      // keep all three black keys on the plain keyboard
    }
    const float cx = x0 + w * static_cast<float>(i);
    inked(c, round_rect(cx - w * 0.3F, o.y - u * 0.05F, cx + w * 0.3F, o.y + u * 0.65F, u * 0.05F),
          rgb(0x23253A), 2);
  }
}

void icon_piano(Canvas& c, P o, float u, bool) { icon_keys(c, o, u, -1); }
void icon_drum(Canvas& c, P o, float u, bool) {
  const Shape shell = unite(rect(o.x - u * 0.8F, o.y - u * 0.55F, o.x + u * 0.8F, o.y + u * 0.2F),
                            ellipse(at(o, u, 0, -0.55F), u * 0.8F, u * 0.28F));
  inked(c, shell, vgrad(shell, rgb(0xFF6B5B), rgb(0xD8342A)), 2.5F);
  // Three stripes, at -0.5, 0 and 0.5, with the bound raised a little against rounding. They start
  // at 0.1u, inside the area of the drum's skin, which is painted after them and hides their upper
  // ends.
  for (float x = -0.5F; x <= 0.51F; x += 0.5F) {
    c.fill(segment(at(o, u, x, 0.1F), at(o, u, x, -0.7F), u * 0.09F), rgb(0xFFE08A));
  }
  inked(c, ellipse(at(o, u, 0, 0.2F), u * 0.8F, u * 0.28F), rgb(0xFFF7E8), 2.5F);
  inked(c, segment(at(o, u, -0.75F, 0.95F), at(o, u, 0.15F, 0.3F), u * 0.13F), rgb(0xC98B4B), 2);
  inked(c, segment(at(o, u, 0.75F, 0.95F), at(o, u, -0.1F, 0.33F), u * 0.13F), rgb(0xC98B4B), 2);
}

// Adds a function for each name rather than a finished picture; a button is drawn when its
// function is called. The tables are local to this call, so every such function holds its own copy
// of the entry.
void add_button_pictures(PictureTable& cat) {
  struct Pair {
    const char* name;
    std::uint32_t colour;
    Icon icon;
  };
  const std::vector<Pair> pairs{
      {"ButtonA00", 0x9AA5B1, icon_none},
      {"ButtonA01", 0xFFB300, icon_shot},
      {"ButtonA02", 0x00B8D9, icon_beam},
      {"ButtonA03", 0xFF7043, icon_lights},
      {"ButtonA04", 0x8E5CF6, icon_rainbow},
      {"ButtonB01", 0xFFA000, icon_star_face},
      {"ButtonB02", 0xFF5C93, icon_cake},
      {"BtnSound", 0x13B5A6, note_icon(icon_speaker, rgb(0x13B5A6))},
      // The tune that plays by itself: a singing star, nothing like the green triangle of a child's own tune.
      {"BtnAuto", 0x7E57C2,
       [](Canvas& c, P o, float u, bool on) {
         // The star ignores the pressed state, so only the small note at its upper right turns
         // white.
         icon_star_face(c, {o.x - u * 0.2F, o.y - u * 0.1F}, u * 0.8F, on);
         icon_note(c, {o.x + u * 0.62F, o.y + u * 0.42F}, u * 0.45F, on, rgb(0x7E57C2));
       }},
      {"Doremi", 0x7C4DFF, icon_doremi},
  };
  // Each entry gives two pictures: "BtnSound" becomes "BtnSoundMae", unpressed, and "BtnSoundAto",
  // pressed.
  for (const Pair& p : pairs) {
    const std::string n = p.name;
    cat.add(n + "Mae", [p] { return round_button(rgb(p.colour), false, p.icon); });
    cat.add(n + "Ato", [p] { return round_button(rgb(p.colour), true, p.icon); });
  }
  cat.add("LangJ", [] {
    return round_button(rgb(0xE53935), false,
                        [](Canvas& c, P o, float u, bool) { icon_glyph(c, o, u, kana("a"), rgb(0xFF4B4B)); });
  });
  cat.add("LangE", [] {
    return round_button(rgb(0x1E63E5), false, [](Canvas& c, P o, float u, bool) {
      icon_glyph(c, o, u, latin('A'), rgb(0x4A8CFF));
    });
  });
  const std::vector<Pair> singles{
      {"BtnTitle", 0xFF7043, icon_house},
      {"BtnPiano", 0xE53935, icon_piano},
      {"BtnEPiano", 0x1E88E5, icon_epiano},
      {"BtnOrgan", 0x43A047, icon_organ},
      {"BtnGrand", 0x8E24AA, icon_grand},
      {"BtnSongs", 0xFF5C93, note_icon(icon_two_notes, rgb(0xFF5C93))},
      {"BtnDrums", 0xFB8C00, icon_drum},
      {"BtnLesson", 0xF4511E, icon_lesson},
      {"BtnStarLesson", 0xFFA000, icon_star_lesson},
      {"BtnBook", 0x26A69A, icon_book},
      {"BtnNext", 0x29B6F6, [](Canvas& c, P o, float u, bool) { icon_arrow(c, o, u, true); }},
      {"BtnPrev", 0x29B6F6, [](Canvas& c, P o, float u, bool) { icon_arrow(c, o, u, false); }},
      {"BtnMenu", 0x7C4DFF, icon_menu},
      {"BtnColor", 0xEC407A, icon_palette},
      {"BtnEasy", 0x43C85A, icon_smile},
      {"BtnNormal", 0xFF8A00, [](Canvas& c, P o, float u, bool) { icon_keys(c, o, u, 2); }},
  };
  // These names are used as they are and get the unpressed look alone.
  for (const Pair& p : singles) {
    cat.add(p.name, [p] { return round_button(rgb(p.colour), false, p.icon); });
  }
}

}  // namespace design::art
