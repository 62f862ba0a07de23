// The song buttons: one picture per song, the same on its three buttons, with the row's rim colour and a
// small badge that tells the track (one note: the melody, two notes: the accompaniment, none: the whole
// song). The playing picture sits pressed in on a warm face inside a golden glow ring with sparkles.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

// The 48 are 8 songs in 3 rows, each resting and playing.
inline constexpr float kSongScale = 0.7F;  // 112 x 112: 48 of them stay within the catalogue's budget
inline constexpr float kSignScale = 0.5F;  // 80 x 80: the rows' signs are bold shapes

using SongIcon = void (*)(Canvas&, P, float);

// A point given in units of u from o, so an icon's layout is written once and scales with u: with
// u = 44.8, (0, -0.8) lies 35.84 below o.
P at(P o, float u, float x, float y) { return {o.x + x * u, o.y + y * u}; }

// The shape turned by `deg` (counter-clockwise) about `pivot`; a turn keeps distances, so the edge stays
// exact.
Shape turned(Shape s, P pivot, float deg) {
  const float a = deg * kPi / 180.0F;
  const float ca = std::cos(a);
  const float sa = std::sin(a);
  // The sine is a parameter of its own, so one function turns both ways: with sa forwards for the
  // box, with -sa back for the distance.
  const auto turn = [pivot](P p, float c, float s) {
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    return P{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
  };
  float x0 = 1e9F;
  float y0 = 1e9F;
  float x1 = -1e9F;
  float y1 = -1e9F;
  // The new box must hold the turned shape, so all four corners count. It can be looser than the
  // shape: a 2 x 2 box turned by 45 degrees becomes about 2.83 x 2.83.
  for (const P corner : {P{s.x0, s.y0}, P{s.x1, s.y0}, P{s.x0, s.y1}, P{s.x1, s.y1}}) {
    const P q = turn(corner, ca, sa);
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  // The shape itself is not redrawn: each queried point is turned back by deg and measured against
  // the original distance function, which is moved into the lambda and so lives as long as the
  // result.
  return Shape{[f = std::move(s.sdf), turn, ca, sa](P p) { return f(turn(p, ca, -sa)); }, x0, y0, x1, y1};
}

// The eyes sit apart * u to each side of o. The white glint is on the upper left of both, not
// mirrored.
void eyes(Canvas& c, P o, float u, float apart, float size) {
  for (const float side : {-1.0F, 1.0F}) {
    const P e = at(o, u, side * apart, 0);
    c.fill(ellipse(e, u * size * 0.7F, u * size), kInk);
    c.fill(circle({e.x - u * size * 0.25F, e.y + u * size * 0.4F}, u * size * 0.3F), kWhite);
  }
}

void cheeks(Canvas& c, P o, float u, float apart, float size) {
  for (const float side : {-1.0F, 1.0F}) {
    c.fill(ellipse(at(o, u, side * apart, 0), u * size, u * size * 0.65F), rgb(0xFF7FA5, 0.6F));
  }
}

// o is the centre of the mouth's circle, not the mouth: the arc from 205 to 335 degrees is the
// circle's bottom, so its lowest point is about radius * u below o.
void smile(Canvas& c, P o, float u, float radius, float width, Rgba col = kInk) {
  c.fill(arc(o, u * radius, 205, 335, u * width), col);
}

// Twinkle Twinkle Little Star: the smiling star of the star lesson.
void song_star(Canvas& c, P o, float u) { icon_star_face(c, o, u, false); }

// Happy birthday: a pink cake with strawberries and one candle.
void song_cake(Canvas& c, P o, float u) {
  inked(c, ellipse(at(o, u, 0, -0.8F), u * 0.98F, u * 0.17F), rgb(0xCFE8FF), 2);
  const Shape body = round_rect(o.x - u * 0.8F, o.y - u * 0.8F, o.x + u * 0.8F, o.y + u * 0.05F, u * 0.16F);
  inked(c, body, vgrad(body, rgb(0xFFC1D9), rgb(0xFF80AB)), 2.5F);
  // The body is shrunk by 2 here so the stripe stays inside its outline.
  c.fill(intersect(rect(o.x - u, o.y - u * 0.46F, o.x + u, o.y - u * 0.32F), grow(body, -2)), rgb(0xFFF6E6));
  std::vector<Shape> cream{rect(o.x - u * 0.8F, o.y - u * 0.06F, o.x + u * 0.8F, o.y + u * 0.1F)};
  // Five blobs, from -0.62 to 0.62; the limit is a little above the last value because repeated
  // float steps may not land on it exactly.
  for (float x = -0.62F; x <= 0.63F; x += 0.31F) {
    cream.push_back(circle(at(o, u, x, 0.04F), u * 0.18F));
  }
  inked(c, unite(std::move(cream)), rgb(0xFFFBF0), 2);
  for (const float x : {-0.46F, 0.46F}) {
    inked(c, circle(at(o, u, x, 0.22F), u * 0.15F), rgb(0xFF3B5C), 2);
    c.fill(ellipse(at(o, u, x, 0.38F), u * 0.1F, u * 0.05F), rgb(0x43C85A));
  }
  const Shape candle =
      round_rect(o.x - u * 0.1F, o.y + u * 0.15F, o.x + u * 0.1F, o.y + u * 0.66F, u * 0.05F);
  inked(c, candle, rgb(0x8FD3FF), 2);
  const P f = at(o, u, 0, 0.8F);
  // The tip is 1.12u above o, which at u = 44.8 is about 50 and still inside the button's disc of
  // radius 64.
  const Shape flame = unite(
      circle(f, u * 0.12F),
      triangle({f.x - u * 0.11F, f.y + u * 0.03F}, {f.x + u * 0.11F, f.y + u * 0.03F}, at(f, u, 0, 0.32F)));
  inked(c, flame, rgb(0xFFB300), 2);
}

// FROGGY'S SONG: a green frog's face with big eyes on top.
void song_frog(Canvas& c, P o, float u) {
  const Shape head =
      unite({ellipse(at(o, u, 0, -0.2F), u * 0.95F, u * 0.64F), circle(at(o, u, -0.45F, 0.36F), u * 0.3F),
             circle(at(o, u, 0.45F, 0.36F), u * 0.3F)});
  inked(c, head, vgrad(head, rgb(0x9BE37F), rgb(0x3FAE4A)), 2.5F, rgb(0x1E5B2A));
  for (const float side : {-1.0F, 1.0F}) {
    const P e = at(o, u, side * 0.45F, 0.38F);
    inked(c, circle(e, u * 0.2F), kWhite, 2, rgb(0x1E5B2A));
    c.fill(circle({e.x + side * u * 0.03F, e.y - u * 0.02F}, u * 0.1F), kInk);
    c.fill(circle({e.x - u * 0.02F, e.y + u * 0.05F}, u * 0.035F), kWhite);
  }
  smile(c, at(o, u, 0, -0.1F), u, 0.5F, 0.09F, rgb(0x1E5B2A));
  cheeks(c, at(o, u, 0, -0.3F), u, 0.64F, 0.13F);
}

// Jingle Bells: two golden bells tied with a red bow.
void bell(Canvas& c, P b, float s, float deg) {
  const Shape body =
      unite(circle({b.x, b.y + s * 0.18F}, s * 0.4F), polygon({{b.x - s * 0.4F, b.y + s * 0.18F},
                                                               {b.x + s * 0.4F, b.y + s * 0.18F},
                                                               {b.x + s * 0.66F, b.y - s * 0.5F},
                                                               {b.x - s * 0.66F, b.y - s * 0.5F}}));
  const Shape lip = round_rect(b.x - s * 0.72F, b.y - s * 0.64F, b.x + s * 0.72F, b.y - s * 0.44F, s * 0.1F);
  const Rgba ink = rgb(0x7A4B00);
  // Each part turns about the same point b, so the bell stays whole. The clapper goes first, and
  // the lip then covers its top.
  inked(c, turned(circle({b.x, b.y - s * 0.7F}, s * 0.15F), b, deg), rgb(0xB07A00), 2, ink);
  const Shape turned_body = turned(body, b, deg);
  inked(c, turned_body, vgrad(turned_body, rgb(0xFFE87A), rgb(0xE0A100)), 2.5F, ink);
  inked(c, turned(lip, b, deg), rgb(0xF2B705), 2.5F, ink);
  c.fill(turned(ellipse({b.x - s * 0.18F, b.y + s * 0.22F}, s * 0.09F, s * 0.2F), b, deg),
         with_alpha(kWhite, 0.7F));
}

void song_bells(Canvas& c, P o, float u) {
  // Opposite turns lean the two tops towards the middle, where the bow joins them.
  bell(c, at(o, u, -0.42F, -0.14F), u * 0.74F, -20);
  bell(c, at(o, u, 0.42F, -0.14F), u * 0.74F, 20);
  const Rgba red = rgb(0xE53935);
  for (const float side : {-1.0F, 1.0F}) {
    const Shape loop = grow(
        triangle(at(o, u, 0, 0.6F), at(o, u, side * 0.44F, 0.88F), at(o, u, side * 0.44F, 0.34F)), u * 0.05F);
    inked(c, loop, red, 2);
  }
  inked(c, circle(at(o, u, 0, 0.6F), u * 0.12F), shade(red, -0.15F), 2);
}

// London Bridge: two towers with blue roofs, the road and the walkway between them, over the water.
void song_bridge(Canvas& c, P o, float u) {
  const Shape water =
      round_rect(o.x - u * 0.98F, o.y - u * 0.95F, o.x + u * 0.98F, o.y - u * 0.45F, u * 0.18F);
  inked(c, water, vgrad(water, rgb(0x7FD4FA), rgb(0x2E9BE0)), 2);
  for (const float x : {-0.55F, 0.0F, 0.55F}) {
    c.fill(arc(at(o, u, x, -0.78F), u * 0.14F, 20, 160, u * 0.06F), with_alpha(kWhite, 0.85F));
  }
  const Rgba blue = rgb(0x3D6BE0);
  // The walkway reaches 0.45u to each side and the towers begin at 0.4u, so its ends are hidden
  // once the towers are drawn over it.
  inked(c, rect(o.x - u * 0.45F, o.y + u * 0.28F, o.x + u * 0.45F, o.y + u * 0.42F), blue, 2);
  const Shape road = rect(o.x - u * 1.0F, o.y - u * 0.2F, o.x + u * 1.0F, o.y + u * 0.0F);
  inked(c, road, rgb(0xB0705A), 2);
  for (const float side : {-1.0F, 1.0F}) {
    const float x = side * 0.6F;
    // The feet at -0.62u stand below the water's top at -0.45u, and the road passes behind the
    // towers because it is drawn earlier.
    const Shape tower = rect(o.x + (x - 0.2F) * u, o.y - u * 0.62F, o.x + (x + 0.2F) * u, o.y + u * 0.55F);
    inked(c, tower, vgrad(tower, rgb(0xF2E6CC), rgb(0xC9B48A)), 2.5F);
    inked(
        c,
        round_rect(o.x + (x - 0.07F) * u, o.y + u * 0.12F, o.x + (x + 0.07F) * u, o.y + u * 0.36F, u * 0.07F),
        rgb(0x2B2D5C), 1.5F);
    inked(c, triangle(at(o, u, x - 0.27F, 0.55F), at(o, u, x + 0.27F, 0.55F), at(o, u, x, 0.98F)), blue,
          2.5F);
  }
}

// Korobushka: a red nesting doll with a flower on her apron.
void song_doll(Canvas& c, P o, float u) {
  const Shape body =
      unite(circle(at(o, u, 0, 0.42F), u * 0.42F), ellipse(at(o, u, 0, -0.32F), u * 0.66F, u * 0.62F));
  inked(c, body, vgrad(body, rgb(0xFF6B5E), rgb(0xC62828)), 2.5F);
  // f is the middle of the face; the features below are placed from it but still sized by the
  // whole doll's u.
  const P f = at(o, u, 0, 0.4F);
  inked(c, circle(f, u * 0.28F), rgb(0xFFE3C8), 2);
  // The hair is the part of the face circle above f.y + 0.12u, cut 2 short of the edge to leave
  // the outline clear.
  c.fill(intersect(circle(f, u * 0.28F - 2), rect(o.x - u, f.y + u * 0.12F, o.x + u, f.y + u)),
         rgb(0x6B3A1E));
  eyes(c, at(f, u, 0, 0.0F), u, 0.1F, 0.055F);
  cheeks(c, at(f, u, 0, -0.1F), u, 0.17F, 0.06F);
  smile(c, at(f, u, 0, -0.06F), u, 0.08F, 0.035F);
  const P a = at(o, u, 0, -0.38F);
  inked(c, ellipse(a, u * 0.42F, u * 0.4F), rgb(0xFFF3D6), 2);
  inked(c, ellipse(at(a, u, -0.16F, -0.2F), u * 0.12F, u * 0.06F), rgb(0x43C85A), 1.5F);
  inked(c, ellipse(at(a, u, 0.16F, -0.2F), u * 0.12F, u * 0.06F), rgb(0x43C85A), 1.5F);
  for (int i = 0; i < 5; ++i) {
    // Starting at 90 degrees puts one petal straight up. The petals circle a point 0.04u above a,
    // where the red middle then covers the gap between them.
    const float t = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    inked(c, circle(at(a, u, 0.15F * std::cos(t), 0.04F + 0.15F * std::sin(t)), u * 0.1F), rgb(0xFFC400),
          1.5F);
  }
  inked(c, circle(at(a, u, 0, 0.04F), u * 0.08F), rgb(0xE53935), 1.5F);
}

// Acorn Boy: a smiling acorn in its cap.
void song_acorn(Canvas& c, P o, float u) {
  const Rgba dark = rgb(0x6B4420);
  const Shape nut =
      unite(ellipse(at(o, u, 0, -0.2F), u * 0.6F, u * 0.64F), circle(at(o, u, 0, -0.86F), u * 0.08F));
  inked(c, nut, vgrad(nut, rgb(0xE8AE62), rgb(0xB86B2A)), 2.5F);
  eyes(c, at(o, u, 0, -0.18F), u, 0.2F, 0.085F);
  cheeks(c, at(o, u, 0, -0.36F), u, 0.36F, 0.09F);
  smile(c, at(o, u, 0, -0.3F), u, 0.16F, 0.05F);
  // The stem starts at 0.66u, below the cap's top at 0.74u, so the cap drawn next hides its foot.
  inked(c, segment(at(o, u, 0, 0.66F), at(o, u, 0.16F, 0.94F), u * 0.14F), dark, 2);
  const Shape cap = intersect(ellipse(at(o, u, 0, 0.3F), u * 0.76F, u * 0.44F),
                              rect(o.x - u, o.y + u * 0.1F, o.x + u, o.y + u));
  inked(c, cap, vgrad(cap, rgb(0xA8743E), rgb(0x7E5127)), 2.5F);
  const Shape inside = grow(cap, -3);
  // Nine pairs of crossing strokes, at k = -1.2 to 1.2. They start beyond the cap's sides at 0.76u
  // so the pattern fills its width, and the shrunken cap cuts them off before the outline. The
  // limit of 1.21 allows for float rounding.
  for (float k = -1.2F; k <= 1.21F; k += 0.3F) {
    c.fill(intersect(segment(at(o, u, k - 0.4F, 0.1F), at(o, u, k + 0.4F, 0.8F), u * 0.05F), inside), dark);
    c.fill(intersect(segment(at(o, u, k + 0.4F, 0.1F), at(o, u, k - 0.4F, 0.8F), u * 0.05F), inside), dark);
  }
}

// LIGHTLY ROW: a butterfly with pink and violet wings.
void song_butterfly(Canvas& c, P o, float u) {
  const Rgba ink = rgb(0x4A3B6B);
  for (const float side : {-1.0F, 1.0F}) {
    const P up = at(o, u, side * 0.46F, 0.26F);
    const P low = at(o, u, side * 0.36F, -0.36F);
    // side flips both place and angle, so the wings mirror: the outer ends rise on the upper pair
    // and droop on the lower.
    const Shape upper = turned(ellipse(up, u * 0.48F, u * 0.36F), up, side * 35);
    const Shape lower = turned(ellipse(low, u * 0.34F, u * 0.26F), low, side * -35);
    inked(c, lower, radial(low, u * 0.4F, rgb(0xD9C2FF), rgb(0x9C6BFF)), 2.5F, ink);
    inked(c, upper, radial(up, u * 0.55F, rgb(0xFFC2E0), rgb(0xFF4FA0)), 2.5F, ink);
    inked(c, circle(at(up, u, side * 0.08F, 0.04F), u * 0.13F), kWhite, 1.5F, ink);
    c.fill(circle(at(up, u, side * 0.08F, 0.04F), u * 0.06F), rgb(0xFFD21F));
    c.fill(circle(at(low, u, side * 0.06F, -0.02F), u * 0.08F), with_alpha(kWhite, 0.85F));
  }
  // The body follows the wings and covers their inner ends.
  inked(c, segment(at(o, u, 0, -0.64F), at(o, u, 0, 0.36F), u * 0.2F), rgb(0x6B5A94), 2, ink);
  inked(c, circle(at(o, u, 0, 0.5F), u * 0.15F), rgb(0x6B5A94), 2, ink);
  for (const float side : {-1.0F, 1.0F}) {
    c.fill(curve(at(o, u, side * 0.05F, 0.6F), at(o, u, side * 0.12F, 0.92F), at(o, u, side * 0.38F, 0.96F),
                 u * 0.06F),
           ink);
    c.fill(circle(at(o, u, side * 0.38F, 0.96F), u * 0.07F), ink);
  }
}

// In catalogue order, song 1 to 8.
constexpr std::array<SongIcon, 8> kSongs{song_star,   song_cake, song_frog,  song_bells,
                                         song_bridge, song_doll, song_acorn, song_butterfly};

enum class Track { Melody, Accompaniment, Song };

// One row of song buttons: letter becomes part of the picture names, track picks the badge and the
// sign, and colour is 0xRRGGBB for the rims and the badge's notes.
struct Row {
  char letter;
  Track track;
  std::uint32_t colour;
};
// The order matters: the row signs are registered by index 0, 1 and 2, and the lesson pictures
// refer to the letter G.
constexpr std::array<Row, 3> kRows{{
    {'E', Track::Melody, 0xFF5C93},
    {'F', Track::Accompaniment, 0x35B34F},
    {'G', Track::Song, 0x2E8BFF},
}};

// Where the track badge sits: low on the right, over the rim.
P badge_centre(P o, float r) { return {o.x + r * 0.68F, o.y - r * 0.66F}; }

// Whole songs get no badge. For the others the disc has radius 0.3r, which is 19.2 at r = 64, and
// its centre lies about 0.95r from o, so it straddles the rim.
void track_badge(Canvas& c, P o, float r, Track track, Rgba col) {
  if (track == Track::Song) {
    return;
  }
  const P b = badge_centre(o, r);
  const Shape disc = circle(b, r * 0.3F);
  c.shadow(disc, {0, -2}, 2, with_alpha(kInk, 0.3F));
  c.fill(disc, kWhite);
  c.outline(disc, 4, col);
  c.outline(disc, 2, kInk);
  if (track == Track::Melody) {
    icon_note(c, b, r * 0.2F, false, col);
  } else {
    icon_two_notes(c, b, r * 0.19F, false, col);
  }
}

void sparkle(Canvas& c, P p, float r) {
  const Shape s = star(p, 4, r, r * 0.3F);
  c.fill(s, kWhite);
  c.outline(s, 1.5F, rgb(0xE09A00));
}

// Paints from back to front: glow or shadow, face, rim, gloss, song icon, badge, sparkles. A step
// moved earlier would be covered by the ones after it.
Canvas song_button(SongIcon song, const Row& row, bool playing) {
  Canvas c(160, 160, kSongScale);
  // A resting button sits 4 higher than a playing one, which leaves room for its shadow and makes
  // the change look like a press.
  const P o{80, playing ? 80.0F : 84.0F};
  const float r = 64;
  const Rgba col = rgb(row.colour);
  const Shape disc = circle(o, r);
  if (playing) {
    c.shadow(circle(o, r + 7), {0, 0}, 7, rgb(0xFFD54F, 0.9F));
    const Shape halo = ring(circle(o, r + 4), 6);
    c.fill(halo, rgb(0xFFC400));
    c.outline(grow(halo, 1), 1.5F, rgb(0xB07A00));
    c.fill(disc, radial({o.x, o.y + r * 0.2F}, r, rgb(0xFFFBE0), rgb(0xFFE08A)));
  } else {
    c.shadow(disc, {0, -6}, 5, with_alpha(kInk, 0.35F));
    c.fill(disc, linear({0, o.y + r}, kWhite, {0, o.y - r}, rgb(0xF1EEE6)));
  }
  c.outline(disc, 9, col);
  c.outline(disc, 3, kInk);
  // The gloss is cut 10 inside the edge, clear of the 9-wide rim line.
  c.fill(intersect(ellipse({o.x, o.y + r * 0.55F}, r * 0.6F, r * 0.24F), grow(disc, -10)),
         with_alpha(kWhite, 0.5F));
  song(c, o, r * 0.7F);
  track_badge(c, o, r, row.track, col);
  if (playing) {
    // Three corners are used: the fourth, at 315 degrees, is where the badge sits. On the
    // whole-song row that corner stays empty.
    for (const float deg : {45.0F, 135.0F, 225.0F}) {
      const float a = deg * kPi / 180.0F;
      sparkle(c, {o.x + (r + 6) * std::cos(a), o.y + (r + 6) * std::sin(a)}, 10);
    }
  }
  return c;
}

// Pads to at least two digits: 3 gives 03, 12 stays 12.
std::string two_digits(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The big sign at the start of each row of the song screen: one note for the melodies, two notes for the
// accompaniments, both together for the whole songs, on a disc in the row's rim colour.
Canvas row_sign(const Row& row) {
  Canvas c(160, 160, kSignScale);
  const P o{80, 84};
  const float r = 64;
  const Rgba col = rgb(row.colour);
  const Shape disc = circle(o, r);
  c.shadow(disc, {0, -6}, 5, with_alpha(kInk, 0.35F));
  c.fill(disc, radial({o.x - 20, o.y + 24}, 90, shade(col, 0.35F), col));
  c.outline(disc, 3, kInk);
  const float u = r * 0.62F;
  switch (row.track) {
    case Track::Melody:
      icon_note(c, o, u * 1.1F, false, kWhite);
      break;
    case Track::Accompaniment:
      icon_two_notes(c, o, u * 1.1F, false, kWhite);
      break;
    case Track::Song:
      // A whole song shows both signs side by side, each at 0.75u instead of 1.1u so that they fit
      // together.
      icon_note(c, {o.x - u * 0.55F, o.y}, u * 0.75F, false, kWhite);
      icon_two_notes(c, {o.x + u * 0.45F, o.y}, u * 0.75F, false, kWhite);
      break;
  }
  return c;
}

}  // namespace

void add_song_pictures(PictureTable& cat) {
  for (const Row& row : kRows) {
    for (std::size_t i = 0; i < kSongs.size(); ++i) {
      // The names run from SongE01 to SongG08; Mae marks the resting picture, Ato the playing one.
      const std::string name = std::string("Song") + row.letter + two_digits(i + 1);
      const SongIcon song = kSongs[i];
      // song and row are copied into the functions, since the loop variables may be gone by the
      // time a picture is drawn.
      cat.add(name + "Mae", [song, row] { return song_button(song, row, false); });
      cat.add(name + "Ato", [song, row] { return song_button(song, row, true); });
    }
  }
  // The song's picture alone, for the lesson buttons: the whole-song row's, which has no track badge.
  for (std::size_t i = 0; i < kSongs.size(); ++i) {
    // The target must match a name built in the loop above: SongPic03 stands for SongG03Mae.
    cat.add_alias("SongPic" + two_digits(i + 1), "SongG" + two_digits(i + 1) + "Mae");
  }
  cat.add("RowMelody", [] { return row_sign(kRows[0]); });
  cat.add("RowAccompaniment", [] { return row_sign(kRows[1]); });
  cat.add("RowSong", [] { return row_sign(kRows[2]); });
}

}  // namespace design::art
