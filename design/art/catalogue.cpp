#include "design/art/catalogue.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

#include "design/art/canvas.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/key_table.h"

namespace design {

namespace {

// ---- palette ---------------------------------------------------------------------------------------------

const Rgba kInk = rgb(0x2B2D5C);
const Rgba kWhite = rgb(0xFFFFFF);

// Note letters C D E F G A B.
const std::array<std::uint32_t, 7> kNoteHex{0xFF4B4B, 0xFF9B21, 0xFFD21F, 0x43C85A,
                                            0x2EB8F0, 0x4A6CFF, 0xA45BE8};
Rgba note_colour(int letter) { return rgb(kNoteHex[static_cast<std::size_t>(((letter % 7) + 7) % 7)]); }

constexpr float kPi = std::numbers::pi_v<float>;

// Pixels per design unit of the larger pictures, to keep the whole catalogue's memory modest.
constexpr float kButtonScale = 0.9F;  // 144 x 144
constexpr float kCardScale = 0.8F;    // 320 x 240
constexpr float kPageScale = 0.8F;    // 307 x 173
constexpr float kBackScale = 0.5F;    // 240 x 135: stretched over the screen, soft shapes only
constexpr float kDrumScale = 0.8F;    // 160 x 160
constexpr float kMojiScale = 0.75F;   // 1200 x 72

// A small deterministic generator for confetti and sprinkles: the same picture every run.
struct Lcg {
  std::uint32_t s;
  float next() {
    s = s * 1664525U + 1013904223U;
    return static_cast<float>(s >> 8) / static_cast<float>(1U << 24);
  }
};

Shape rect(float x0, float y0, float x1, float y1) { return round_rect(x0, y0, x1, y1, 0); }

void inked(Canvas& c, const Shape& s, const Paint& p, float edge, Rgba ink = kInk) {
  c.fill(s, p);
  c.outline(s, edge, ink);
}
void inked(Canvas& c, const Shape& s, Rgba fill, float edge, Rgba ink = kInk) {
  inked(c, s, solid(fill), edge, ink);
}

// Top-to-bottom gradient over a shape's box.
Paint vgrad(const Shape& s, Rgba top, Rgba bottom) { return linear({0, s.y1}, top, {0, s.y0}, bottom); }

// ---- stroke letters --------------------------------------------------------------------------------------

// A glyph is a set of strokes in a unit box (x, y from 0 to 1, y up).
using Stroke = std::vector<P>;
using Glyph = std::vector<Stroke>;

Stroke line(P a, P b) { return {a, b}; }
Stroke earc(P c, float rx, float ry, float a0, float a1) {
  Stroke s;
  const int n = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 8));
  for (int i = 0; i <= n; ++i) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0F;
    s.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return s;
}
Stroke quad(P a, P k, P b) {
  Stroke s;
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0F;
    const float u = 1 - t;
    s.push_back({u * u * a.x + 2 * u * t * k.x + t * t * b.x, u * u * a.y + 2 * u * t * k.y + t * t * b.y});
  }
  return s;
}
Stroke join(Stroke a, const Stroke& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The glyph squeezed into the sub-box (x0, y0)-(x1, y1) of the unit box.
Glyph placed(const Glyph& g, float x0, float y0, float x1, float y1) {
  Glyph out;
  for (const Stroke& s : g) {
    Stroke t;
    for (const P& q : s) {
      t.push_back({x0 + q.x * (x1 - x0), y0 + q.y * (y1 - y0)});
    }
    out.push_back(std::move(t));
  }
  return out;
}
Glyph merged(Glyph a, const Glyph& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Glyph latin(char ch) {
  switch (ch) {
    case 'A':
      return {{{0.1F, 0}, {0.5F, 1}, {0.9F, 0}}, line({0.27F, 0.36F}, {0.73F, 0.36F})};
    case 'B':
      return {line({0.18F, 0}, {0.18F, 1}),
              join(join({{0.18F, 1}}, earc({0.52F, 0.75F}, 0.27F, 0.25F, 90, -90)), {{0.18F, 0.5F}}),
              join(join({{0.18F, 0.5F}}, earc({0.55F, 0.25F}, 0.3F, 0.25F, 90, -90)), {{0.18F, 0}})};
    case 'C':
      return {earc({0.55F, 0.5F}, 0.42F, 0.5F, 45, 315)};
    case 'D':
      return {line({0.18F, 0}, {0.18F, 1}),
              join(join({{0.18F, 1}, {0.4F, 1}}, earc({0.4F, 0.5F}, 0.45F, 0.5F, 90, -90)), {{0.18F, 0}})};
    case 'E':
      return {{{0.8F, 1}, {0.2F, 1}, {0.2F, 0}, {0.8F, 0}}, line({0.2F, 0.5F}, {0.7F, 0.5F})};
    case 'F':
      return {{{0.82F, 1}, {0.22F, 1}, {0.22F, 0}}, line({0.22F, 0.52F}, {0.72F, 0.52F})};
    case 'G':
      return {join(earc({0.52F, 0.5F}, 0.42F, 0.5F, 45, 360), {{0.6F, 0.5F}})};
    default:
      return {};
  }
}

// Katakana used by the do-re-mi letters and the language toggle.
Glyph kana(std::string_view name) {
  Glyph a_shape{join({{0.08F, 0.92F}, {0.9F, 0.92F}}, quad({0.9F, 0.92F}, {0.84F, 0.68F}, {0.6F, 0.56F})),
                quad({0.5F, 0.72F}, {0.5F, 0.22F}, {0.16F, 0.0F})};
  const Glyph fu{join({{0.12F, 0.9F}, {0.86F, 0.9F}}, quad({0.86F, 0.9F}, {0.8F, 0.3F}, {0.25F, 0.0F}))};
  if (name == "do") {
    return {line({0.3F, 1}, {0.3F, 0}), line({0.3F, 0.62F}, {0.72F, 0.42F}),
            line({0.7F, 0.98F}, {0.77F, 0.82F}), line({0.88F, 1.0F}, {0.95F, 0.84F})};
  }
  if (name == "re") {
    return {join({{0.28F, 1}}, quad({0.28F, 0.12F}, {0.5F, 0.08F}, {0.9F, 0.55F}))};
  }
  if (name == "mi") {
    return {line({0.25F, 0.95F}, {0.75F, 0.8F}), line({0.3F, 0.62F}, {0.7F, 0.5F}),
            line({0.15F, 0.3F}, {0.85F, 0.05F})};
  }
  if (name == "fa") {
    return merged(placed(fu, -0.12F, 0.22F, 0.5F, 1.0F), placed(a_shape, 0.52F, -0.04F, 1.12F, 0.56F));
  }
  if (name == "so") {
    return {line({0.18F, 0.85F}, {0.32F, 0.55F}), quad({0.85F, 0.92F}, {0.8F, 0.3F}, {0.28F, 0.0F})};
  }
  if (name == "ra") {
    return merged({line({0.22F, 0.98F}, {0.78F, 0.98F})}, placed(fu, 0.0F, 0.0F, 1.0F, 0.72F));
  }
  if (name == "si") {
    return {line({0.14F, 0.86F}, {0.3F, 0.72F}), line({0.08F, 0.56F}, {0.24F, 0.42F}),
            quad({0.2F, 0.04F}, {0.66F, 0.18F}, {0.92F, 0.86F})};
  }
  if (name == "a") {
    return a_shape;
  }
  return {};
}

// Draws a glyph in the box (x, y, size) as a light stroke with a dark rim.
void letter(Canvas& c, const Glyph& g, float x, float y, float w, float h, float width, Rgba fill, Rgba rim) {
  std::vector<Shape> inner;
  for (const Stroke& s : g) {
    Stroke t;
    for (const P& q : s) {
      t.push_back({x + q.x * w, y + q.y * h});
    }
    inner.push_back(polyline(std::move(t), width));
  }
  const Shape shape = unite(std::move(inner));
  c.fill(grow(shape, width * 0.42F), rim);
  c.fill(shape, fill);
}

// ---- keys ------------------------------------------------------------------------------------------------

enum class KeyLook { Up, Down, Red };

// Drawn for the keyboard row: white keys stretch from seam to seam (about 95 to 130 canvas units wide,
// 440 tall), black keys 70 x 281 sit on the seams; a notch stays narrower and shorter than the half of a
// black key that covers it.
constexpr int kWhiteW = 100;
constexpr int kWhiteH = 400;
constexpr float kNotchW = 20;
constexpr float kNotchDepth = 220;
constexpr int kBlackW = 64;
constexpr int kBlackH = 256;

void red_star(Canvas& c, P at, float r, Rgba rim) {
  const Shape s = grow(star(at, 5, r - 2, r * 0.42F), 2);
  c.shadow(s, {0, -2}, 2, with_alpha(rim, 0.45F));
  inked(c, s, kWhite, 3, rim);
  c.fill(circle({at.x - r * 0.18F, at.y + r * 0.22F}, r * 0.12F), rgb(0xFFF6B0));
}

Canvas white_key(bool notch_left, bool notch_right, KeyLook look) {
  Canvas c(kWhiteW, kWhiteH);
  const bool down = look == KeyLook::Down;
  const float y0 = down ? 8 : 14;
  const float y1 = down ? kWhiteH - 8.0F : kWhiteH - 2.0F;
  Shape body = round_rect(3, y0, kWhiteW - 3, y1, 12);
  const float notch_y = kWhiteH - kNotchDepth;
  if (notch_left) {
    body = subtract(std::move(body), round_rect(-30, notch_y, 3 + kNotchW, kWhiteH + 30, 8));
  }
  if (notch_right) {
    body =
        subtract(std::move(body), round_rect(kWhiteW - 3 - kNotchW, notch_y, kWhiteW + 30, kWhiteH + 30, 8));
  }
  Rgba top = kWhite;
  Rgba bottom = rgb(0xEDF0F8);
  Rgba lip = rgb(0xD9DEEE);
  Rgba ink = rgb(0x3A3F6B);
  if (down) {
    top = rgb(0xC4E6FF);
    bottom = rgb(0x8FCBFF);
    lip = rgb(0x6AB0EE);
  } else if (look == KeyLook::Red) {
    top = rgb(0xFF8080);
    bottom = rgb(0xE8303A);
    lip = rgb(0xC01C28);
    ink = rgb(0x6B0F18);
  }
  if (!down) {
    c.shadow(body, {0, -5}, 4, with_alpha(kInk, 0.35F));
  }
  c.fill(body, vgrad(body, top, bottom));
  c.fill(intersect(body, rect(0, 0, kWhiteW, y0 + (down ? 10.0F : 20.0F))), lip);
  if (down) {
    c.fill(intersect(body, rect(0, y1 - 40, kWhiteW, kWhiteH)),
           linear({0, y1}, with_alpha(kInk, 0.28F), {0, y1 - 40}, with_alpha(kInk, 0.0F)));
  }
  c.outline(body, 3, ink);
  if (look == KeyLook::Red) {
    red_star(c, {kWhiteW / 2.0F, 90}, 28, ink);
  }
  return c;
}

Canvas black_key(KeyLook look) {
  Canvas c(kBlackW, kBlackH);
  const bool down = look == KeyLook::Down;
  const float y0 = down ? 7 : 12;
  const float y1 = down ? kBlackH - 7.0F : kBlackH - 2.0F;
  const Shape body = round_rect(5, y0, kBlackW - 5, y1, 9);
  Rgba top = rgb(0x50557A);
  Rgba bottom = rgb(0x1E2033);
  Rgba lip = rgb(0x3A3E5C);
  Rgba ink = rgb(0x12131E);
  if (down) {
    top = rgb(0x8A78E0);
    bottom = rgb(0x4A3AA0);
    lip = rgb(0x3A2C84);
  } else if (look == KeyLook::Red) {
    top = rgb(0xFF7070);
    bottom = rgb(0xD01F2C);
    lip = rgb(0xA8141F);
    ink = rgb(0x5A0B12);
  }
  if (!down) {
    c.shadow(body, {0, -5}, 4, with_alpha(kInk, 0.4F));
  }
  c.fill(body, vgrad(body, top, bottom));
  c.fill(intersect(body, rect(0, 0, kBlackW, y0 + (down ? 8.0F : 16.0F))), lip);
  c.fill(round_rect(13, y0 + 34, 23, y1 - 14, 5), with_alpha(kWhite, down ? 0.18F : 0.24F));
  c.outline(body, 3, ink);
  if (look == KeyLook::Red) {
    red_star(c, {kBlackW / 2.0F, 66}, 19, ink);
  }
  return c;
}

struct KeyShape {
  const char* name;
  bool notch_left;
  bool notch_right;
};
const std::array<KeyShape, 7> kWhiteShapes{{{"G2", false, true},
                                            {"A2", true, true},
                                            {"B2", true, false},
                                            {"C3", false, true},
                                            {"D3", true, true},
                                            {"E3", true, false},
                                            {"F4", false, false}}};

// ---- effects ---------------------------------------------------------------------------------------------

void tail(Canvas& c, P head, float half, Rgba col) {
  const Shape t = polygon({{head.x - half, head.y}, {head.x + half, head.y}, {head.x, 6}});
  c.fill(t, linear({0, head.y}, with_alpha(col, 0.85F), {0, 6}, with_alpha(col, 0.0F)));
}

Canvas shot(Rgba col, int points = 5) {
  Canvas c(48, 96);
  const P head{24, 64};
  tail(c, head, 11, col);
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
  c.fill(intersect(s, rect(head.x, 0, 48, 96)), col2);
  c.fill(ring(circle(head, 9), 3), with_alpha(kWhite, 0.8F));
  c.outline(s, 2.5F, shade(col, -0.5F));
  c.fill(circle({head.x - 5, head.y + 5}, 3), with_alpha(kWhite, 0.9F));
  return c;
}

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

// ---- stars -----------------------------------------------------------------------------------------------

void face(Canvas& c, P o, float r) {
  for (const float side : {-1.0F, 1.0F}) {
    c.fill(ellipse({o.x + side * r * 0.2F, o.y + r * 0.06F}, r * 0.06F, r * 0.1F), kInk);
    c.fill(circle({o.x + side * r * 0.2F - r * 0.02F, o.y + r * 0.1F}, r * 0.025F), kWhite);
    c.fill(circle({o.x + side * r * 0.34F, o.y - r * 0.1F}, r * 0.075F), rgb(0xFF7FA5, 0.5F));
  }
  c.fill(arc({o.x, o.y - r * 0.02F}, r * 0.15F, 200, 340, r * 0.055F), kInk);
}

Shape star_shape(P o, float r) { return grow(star(o, 5, r - 5, r * 0.44F), 5); }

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
  c.fill(intersect(hat, rect(0, 104, 128, 110)), rgb(0xFF9EC0));
  c.outline(hat, 3, rgb(0x4A3B1F));
  inked(c, circle({67, 122}, 5), rgb(0xFF9EC0), 2, rgb(0x4A3B1F));
  return c;
}

// ---- congratulation cards ---------------------------------------------------------------------------------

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

// ---- buttons ---------------------------------------------------------------------------------------------

using Icon = std::function<void(Canvas&, P, float, bool)>;

Canvas round_button(Rgba col, bool on, const Icon& icon) {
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
    c.outline(disc, 10, col);
  }
  c.outline(disc, 3, kInk);
  c.fill(intersect(ellipse({o.x, o.y + r * 0.52F}, r * 0.62F, r * 0.26F), grow(disc, -12)),
         with_alpha(kWhite, on ? 0.3F : 0.6F));
  icon(c, o, r * 0.56F, on);
  return c;
}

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
  c.outline(s, 3, kInk);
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

// Icon helpers: u is the icon's half size in pixels, o its centre.
P at(P o, float u, float x, float y) { return {o.x + x * u, o.y + y * u}; }

Rgba icon_fill(Rgba col, bool on) { return on ? kWhite : col; }

void icon_none(Canvas& c, P o, float u, bool on) {
  const Rgba col = on ? kWhite : rgb(0x8A94A6);
  const Shape s = unite(ring(circle(o, u * 0.78F), u * 0.2F),
                        segment(at(o, u, -0.55F, -0.55F), at(o, u, 0.55F, 0.55F), u * 0.2F));
  inked(c, s, col, 2.5F);
}

void icon_shot(Canvas& c, P o, float u, bool on) {
  const Rgba col = on ? kWhite : rgb(0xFFC400);
  const Shape t = polygon({at(o, u, -0.05F, 0.5F), at(o, u, 0.45F, 0.05F), at(o, u, -0.9F, -0.9F)});
  c.fill(t, with_alpha(on ? kWhite : rgb(0xFFB300), 0.6F));
  inked(c, star_shape(at(o, u, 0.22F, 0.3F), u * 0.66F), col, 3);
}

void icon_beam(Canvas& c, P o, float u, bool on) {
  const Shape b = segment(at(o, u, 0, -0.85F), at(o, u, 0, 0.85F), u * 0.42F);
  c.shadow(b, {0, 0}, 6, rgb(on ? 0xFFFFFF : 0x3FD8FF, 0.6F));
  inked(c, b, on ? rgb(0xD8FAFF) : rgb(0x3FD8FF), 2.5F);
  c.fill(segment(at(o, u, 0, -0.7F), at(o, u, 0, 0.7F), u * 0.14F), kWhite);
}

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

void icon_lights(Canvas& c, P o, float u, bool) {
  sunburst(c, at(o, u, -0.22F, 0.2F), u * 0.78F, rgb(0xFF9B21));
  sunburst(c, at(o, u, 0.5F, -0.5F), u * 0.5F, rgb(0xFF6FB5));
}

void icon_rainbow(Canvas& c, P o, float u, bool) {
  for (int i = 0; i < 7; ++i) {
    const float a = kPi - static_cast<float>(i) * kPi / 6.0F;
    inked(c, circle(at(o, u, 0.72F * std::cos(a), -0.25F + 0.72F * std::sin(a)), u * 0.2F), note_colour(i),
          2);
  }
}

void icon_star_face(Canvas& c, P o, float u, bool) {
  const Shape s = star_shape(at(o, u, 0, 0.02F), u * 1.02F);
  inked(c, s, vgrad(s, rgb(0xFFF07A), rgb(0xFFB81F)), 3, rgb(0x7A4B00));
  face(c, at(o, u, 0, 0.02F), u * 1.02F);
}

void icon_cake(Canvas& c, P o, float u, bool) {
  const Shape body = round_rect(o.x - u * 0.8F, o.y - u * 0.7F, o.x + u * 0.8F, o.y + u * 0.15F, u * 0.18F);
  inked(c, body, vgrad(body, rgb(0xFFB3CF), rgb(0xFF7FAA)), 2.5F);
  std::vector<Shape> cream;
  for (float x = -0.6F; x <= 0.61F; x += 0.3F) {
    cream.push_back(circle(at(o, u, x, 0.1F), u * 0.17F));
  }
  inked(c, unite(std::move(cream)), rgb(0xFFFBF0), 2);
  const Shape candle = round_rect(o.x - u * 0.1F, o.y + u * 0.22F, o.x + u * 0.1F, o.y + u * 0.7F, u * 0.05F);
  inked(c, candle, rgb(0x8FD3FF), 2);
  const P f = at(o, u, 0, 0.85F);
  const Shape flame =
      unite(circle(f, u * 0.13F), triangle({f.x - u * 0.12F, f.y + u * 0.03F},
                                           {f.x + u * 0.12F, f.y + u * 0.03F}, {f.x, f.y + u * 0.36F}));
  inked(c, flame, rgb(0xFFB300), 2);
}

void note_head(Canvas& c, P head, float u, Rgba col) {
  inked(c, ellipse(head, u * 0.3F, u * 0.23F), col, 2.5F);
}

void icon_note(Canvas& c, P o, float u, bool on, Rgba col) {
  const Rgba fill = icon_fill(col, on);
  const P head = at(o, u, -0.2F, -0.55F);
  const Shape stem = segment({head.x + u * 0.26F, head.y}, {head.x + u * 0.26F, o.y + u * 0.8F}, u * 0.14F);
  const Shape flag = curve({head.x + u * 0.26F, o.y + u * 0.8F}, {o.x + u * 0.75F, o.y + u * 0.5F},
                           {o.x + u * 0.5F, o.y}, u * 0.16F);
  inked(c, unite(stem, flag), fill, 2.5F);
  note_head(c, head, u, fill);
}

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

void icon_note_star(Canvas& c, P o, float u, bool on, Rgba col) {
  icon_note(c, at(o, u, -0.2F, 0), u * 0.95F, on, col);
  inked(c, star_shape(at(o, u, 0.55F, 0.55F), u * 0.42F), rgb(0xFFD21F), 2.5F, rgb(0x7A4B00));
}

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

void icon_play(Canvas& c, P o, float u, bool on, Rgba col) {
  const Shape t =
      grow(triangle(at(o, u, -0.4F, -0.6F), at(o, u, -0.4F, 0.6F), at(o, u, 0.62F, 0)), u * 0.12F);
  inked(c, t, icon_fill(col, on), 2.5F);
  if (on) {
    inked(c, star(at(o, u, 0.6F, 0.62F), 4, u * 0.3F, u * 0.08F), rgb(0xFFD21F), 2);
  }
}

void icon_doremi(Canvas& c, P o, float u, bool on) {
  for (int i = 0; i < 3; ++i) {
    const Rgba col = on ? note_colour(i * 2) : mix(note_colour(i * 2), rgb(0xB8BCC8), 0.7F);
    const P p = at(o, u, -0.58F + 0.58F * static_cast<float>(i), (i == 1) ? 0.22F : -0.12F);
    inked(c, circle(p, u * 0.34F), col, 2.5F);
    c.fill(circle({p.x - u * 0.1F, p.y + u * 0.1F}, u * 0.07F), with_alpha(kWhite, on ? 0.9F : 0.6F));
  }
}

void icon_glyph(Canvas& c, P o, float u, const Glyph& g, Rgba col) {
  letter(c, g, o.x - u * 0.62F, o.y - u * 0.72F, u * 1.24F, u * 1.44F, u * 0.26F, col, kInk);
}

void icon_house(Canvas& c, P o, float u, bool) {
  inked(c, round_rect(o.x + u * 0.35F, o.y + u * 0.2F, o.x + u * 0.6F, o.y + u * 0.85F, u * 0.05F),
        rgb(0xB0705A), 2.5F);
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

// A row of piano keys; `red` marks one white key (or -1).
void icon_keys(Canvas& c, P o, float u, int red) {
  const float w = u * 0.46F;
  const float x0 = o.x - w * 2;
  for (int i = 0; i < 4; ++i) {
    const Shape k = round_rect(x0 + w * static_cast<float>(i), o.y - u * 0.75F,
                               x0 + w * static_cast<float>(i + 1), o.y + u * 0.65F, u * 0.08F);
    inked(c, k, i == red ? rgb(0xFF4B4B) : kWhite, 2.5F);
    if (i == red) {
      c.fill(star({x0 + w * (static_cast<float>(i) + 0.5F), o.y - u * 0.45F}, 5, w * 0.36F, w * 0.15F),
             kWhite);
    }
  }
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
    const float a = kPi * (0.5F - static_cast<float>(i) / 12.0F * 0.9F);
    lid.push_back(at(o, u, 0.25F + 0.6F * std::cos(a), 0.15F + 0.38F * std::sin(a)));
  }
  lid.push_back(at(o, u, 0.9F, -0.2F));
  const Shape body = polygon(std::move(lid));
  inked(c, segment(at(o, u, -0.75F, -0.3F), at(o, u, -0.75F, -0.9F), u * 0.12F), rgb(0x23253A), 2);
  inked(c, segment(at(o, u, 0.75F, -0.3F), at(o, u, 0.75F, -0.9F), u * 0.12F), rgb(0x23253A), 2);
  inked(c, body, vgrad(body, rgb(0x5A5E80), rgb(0x23253A)), 2.5F);
  const Shape keys = round_rect(o.x - u * 0.9F, o.y - u * 0.42F, o.x + u * 0.9F, o.y - u * 0.16F, u * 0.04F);
  inked(c, keys, kWhite, 2);
  for (float x = -0.7F; x < 0.75F; x += 0.28F) {
    c.fill(rect(o.x + x * u, o.y - u * 0.3F, o.x + x * u + u * 0.1F, o.y - u * 0.17F), rgb(0x23253A));
  }
}

void icon_drum(Canvas& c, P o, float u, bool) {
  const Shape shell = unite(rect(o.x - u * 0.8F, o.y - u * 0.55F, o.x + u * 0.8F, o.y + u * 0.2F),
                            ellipse(at(o, u, 0, -0.55F), u * 0.8F, u * 0.28F));
  inked(c, shell, vgrad(shell, rgb(0xFF6B5B), rgb(0xD8342A)), 2.5F);
  for (float x = -0.5F; x <= 0.51F; x += 0.5F) {
    c.fill(segment(at(o, u, x, 0.1F), at(o, u, x, -0.7F), u * 0.09F), rgb(0xFFE08A));
  }
  inked(c, ellipse(at(o, u, 0, 0.2F), u * 0.8F, u * 0.28F), rgb(0xFFF7E8), 2.5F);
  inked(c, segment(at(o, u, -0.75F, 0.95F), at(o, u, 0.15F, 0.3F), u * 0.13F), rgb(0xC98B4B), 2);
  inked(c, segment(at(o, u, 0.75F, 0.95F), at(o, u, -0.1F, 0.33F), u * 0.13F), rgb(0xC98B4B), 2);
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
  inked(c, grow(unite(left, right), u * 0.12F), rgb(0x26A69A), 2.5F);
  inked(c, left, rgb(0xFFFBF0), 2);
  inked(c, right, rgb(0xFFFBF0), 2);
  for (float y = 0.15F; y > -0.5F; y -= 0.25F) {
    c.fill(segment(at(o, u, -0.75F, y + 0.15F), at(o, u, -0.2F, y + 0.05F), u * 0.07F), rgb(0xB8BCC8));
  }
  inked(c, star(at(o, u, 0.48F, 0.05F), 5, u * 0.3F, u * 0.13F), rgb(0xFFD21F), 2);
}

void icon_arrow(Canvas& c, P o, float u, bool right) {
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
  const Shape blob = subtract(ellipse(o, u * 0.95F, u * 0.78F), circle(at(o, u, 0.35F, -0.38F), u * 0.17F));
  inked(c, blob, rgb(0xFFF1D6), 2.5F, rgb(0x8A5A3C));
  const std::array<P, 6> dots{
      {{-0.5F, 0.2F}, {-0.2F, 0.5F}, {0.2F, 0.52F}, {0.55F, 0.25F}, {-0.45F, -0.25F}, {-0.05F, -0.45F}}};
  for (std::size_t i = 0; i < dots.size(); ++i) {
    inked(c, circle(at(o, u, dots[i].x, dots[i].y), u * 0.16F), note_colour(static_cast<int>(i)), 2);
  }
}

void icon_smile(Canvas& c, P o, float u, bool) {
  inked(c, circle(o, u * 0.9F), radial(at(o, u, -0.3F, 0.3F), u * 1.4F, rgb(0xFFF07A), rgb(0xFFB81F)), 3,
        rgb(0x7A4B00));
  face(c, at(o, u, 0, 0.05F), u * 1.6F);
}

// A faint see-through pad for touch areas laid over other pictures.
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

Icon note_icon(void (*f)(Canvas&, P, float, bool, Rgba), Rgba col) {
  return [f, col](Canvas& c, P o, float u, bool on) { f(c, o, u, on, col); };
}

// ---- do-re-mi strip --------------------------------------------------------------------------------------

Canvas moji(bool japanese) {
  Canvas c(1600, 96, kMojiScale);
  const std::array<const char*, 7> kana_names{"do", "re", "mi", "fa", "so", "ra", "si"};
  const char latin_names[] = "CDEFGAB";
  // One bubble over each white key, on the column its effects are thrown from.
  for (const KeyInfo& key : all_keys()) {
    if (key.shape == ::KeyShape::G2S) {
      continue;
    }
    const int note = static_cast<int>(std::string_view("CDEFGAB").find(key.note_name.front()));
    const P o{(BulleteGenerator::column_x(key.column) + 8.0F) * 100.0F, 48};
    const Rgba col = note_colour(note);
    const Shape b = circle(o, 41);
    c.shadow(b, {0, -3}, 3, with_alpha(kInk, 0.3F));
    inked(c, b, radial({o.x - 12, o.y + 14}, 60, shade(col, 0.4F), col), 3.5F, shade(col, -0.45F));
    const Glyph g = japanese ? kana(kana_names[static_cast<std::size_t>(note)]) : latin(latin_names[note]);
    letter(c, g, o.x - 24, o.y - 25, 48, 50, 8, kWhite, kInk);
  }
  return c;
}

// ---- drums -----------------------------------------------------------------------------------------------

Canvas drum(Rgba shell, int mark) {
  Canvas c(200, 200, kDrumScale);
  const P o{100, 104};
  const Shape rim = circle(o, 92);
  c.shadow(rim, {0, -5}, 3, with_alpha(kInk, 0.35F));
  inked(c, rim, radial({o.x - 30, o.y + 40}, 150, shade(shell, 0.3F), shade(shell, -0.15F)), 3.5F);
  for (int i = 0; i < 8; ++i) {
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
      for (float y = -36; y <= 36; y += 12) {
        c.fill(segment({o.x - 50, o.y + y}, {o.x + 50, o.y + y}, 1.5F),
               with_alpha(shade(shell, -0.3F), 0.35F));
      }
      inked(c, circle(o, 16), shell, 2.5F);
      break;
    default:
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
  const Shape top = kind == 1 ? circle({o.x, o.y + 4}, 86) : disc;
  inked(c, top, radial({o.x - 30, o.y + 36}, 130, light, dark), 3.5F, ink);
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

// ---- scenery ---------------------------------------------------------------------------------------------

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
  c.fill(circle({160, -160}, 260), rgb(0xE6F7DA));
  c.fill(circle({420, -220}, 300), rgb(0xD8F1C8));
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
  inked(c, cabin, vgrad(cabin, shade(red, 0.2F), red), 3.5F);
  inked(c, round_rect(78, 70, 118, 104, 10), rgb(0xBDE9FF), 3);
  inked(c, round_rect(128, 70, 168, 104, 10), rgb(0xBDE9FF), 3);
  c.fill(segment({86, 98}, {96, 78}, 4), with_alpha(kWhite, 0.8F));
  inked(c, body, vgrad(body, shade(red, 0.25F), shade(red, -0.12F)), 3.5F);
  c.fill(round_rect(30, 62, 226, 70, 4), with_alpha(kWhite, 0.45F));
  inked(c, circle({232, 54}, 8), rgb(0xFFE45C), 2.5F);
  inked(c, round_rect(14, 44, 26, 58, 4), rgb(0xFF9B21), 2.5F);
  inked(c, round_rect(118, 48, 140, 54, 3), rgb(0xFFFFFF), 2);
  for (const float x : {70.0F, 186.0F}) {
    inked(c, circle({x, 30}, 23), rgb(0x2E2E3A), 3, rgb(0x14151F));
    inked(c, circle({x, 30}, 10), rgb(0xD8DCE6), 2.5F, rgb(0x14151F));
  }
  return c;
}

Shape page(const Canvas& c) {
  return round_rect(4, 4, static_cast<float>(c.width()) - 4, static_cast<float>(c.height()) - 4, 24);
}

void flower(Canvas& c, P o, float r, Rgba petal) {
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 5;
    inked(c, circle({o.x + r * std::cos(a), o.y + r * std::sin(a)}, r * 0.75F), petal, 2);
  }
  inked(c, circle(o, r * 0.6F), rgb(0xFFD21F), 2);
}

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
        c.fill(segment({x, 30}, {x, 90 + static_cast<float>(i % 2) * 20}, 4), rgb(0x3F9E2E));
        flower(c, {x, 92 + static_cast<float>(i % 2) * 20}, 11, note_colour(i));
      }
      const P b{250, 150};
      for (const float s : {-1.0F, 1.0F}) {
        inked(c, ellipse({b.x + s * 20, b.y + 8}, 18, 22), rgb(0xFF6FB5), 2.5F);
        inked(c, ellipse({b.x + s * 16, b.y - 16}, 12, 13), rgb(0xA45BE8), 2.5F);
      }
      inked(c, ellipse(b, 5, 24), kInk, 1);
      c.fill(curve({b.x - 2, b.y + 22}, {b.x - 8, b.y + 36}, {b.x - 16, b.y + 38}, 2.5F), kInk);
      c.fill(curve({b.x + 2, b.y + 22}, {b.x + 8, b.y + 36}, {b.x + 16, b.y + 38}, 2.5F), kInk);
    }
  }
  c.outline(pg, 3, kInk);
  return c;
}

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

// ---- the catalogue ---------------------------------------------------------------------------------------

struct Entry {
  std::string name;
  std::string texture;  // the texture key; pictures sharing it share the pixels
  std::function<Canvas()> make;
  host::Border border;
};

struct Catalogue {
  std::vector<Entry> entries;
  std::map<std::string, std::size_t, std::less<>> index;
  std::vector<std::string> names;
  std::vector<std::string> key_names;

  void add(const std::string& name, std::function<Canvas()> make, host::Border border = {}) {
    add_alias(name, name, border);
    entries.back().make = std::move(make);
  }
  // A picture that shares the texture of an earlier entry.
  void add_alias(std::string name, std::string texture, host::Border border = {}) {
    index[name] = entries.size();
    names.push_back(name);
    entries.push_back({std::move(name), std::move(texture), nullptr, border});
  }
  const Entry* find(std::string_view name) const {
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &entries[it->second];
  }
};

Catalogue build_catalogue() {
  Catalogue cat;
  for (const KeyShape& k : kWhiteShapes) {
    const std::string s = k.name;
    cat.add(s + "A01", [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Up); });
    cat.add(s + "C01", [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Down); });
    cat.key_names.push_back(s + "C01");
    cat.key_names.push_back(s + "A01");
  }
  cat.add("G2SA01", [] { return black_key(KeyLook::Up); });
  cat.add("G2SB01", [] { return black_key(KeyLook::Down); });
  cat.key_names.emplace_back("G2SB01");
  cat.key_names.emplace_back("G2SA01");
  for (const KeyShape& k : kWhiteShapes) {
    const std::string s = k.name;
    cat.add_alias(s + "Up", s + "A01");
    cat.add_alias(s + "Down", s + "C01");
  }
  cat.add_alias("G2SUp", "G2SA01");
  cat.add_alias("G2SDown", "G2SB01");
  for (const KeyShape& k : kWhiteShapes) {
    cat.add(std::string(k.name) + "red",
            [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Red); });
  }
  cat.add("G2Sred", [] { return black_key(KeyLook::Red); });
  cat.add("red_key", [] { return white_key(false, false, KeyLook::Red); });

  cat.add("BulletA01", [] { return shot(rgb(0xFFE868), 4); });
  for (int i = 0; i < 7; ++i) {
    cat.add("BulletR0" + std::to_string(i + 1), [i] { return shot(note_colour(i)); });
  }
  for (const int i : {0, 1, 3, 4, 5}) {
    cat.add("BulletR0" + std::to_string(i + 1) + "S",
            [i] { return orb(note_colour(i), note_colour(i + 1)); });
  }
  cat.add("Beam", beam, {0, 20, 0, 20});
  cat.add("LightOrange", [] { return light(rgb(0xFF9B21)); });
  cat.add("LightPink", [] { return light(rgb(0xFF6FB5)); });
  cat.add("Bubble", bubble);

  cat.add("StarA", star_a);
  cat.add("StarB", star_b);
  cat.add("StarC", star_c);
  cat.add("HpbA", star_hpb);
  cat.add_alias("Star", "StarA");

  cat.add("Omede1", omede_star);
  cat.add("Omede2", omede_cup);
  cat.add("Omede3", omede_balloons);
  cat.add("Omede4", omede_cake);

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
      {"SongE", 0xFF5C93, note_icon(icon_note, rgb(0xFF5C93))},
      {"SongF", 0x35B34F, note_icon(icon_two_notes, rgb(0x35B34F))},
      {"SongG", 0x2E8BFF, note_icon(icon_note_star, rgb(0x2E8BFF))},
      {"BtnSound", 0x13B5A6, note_icon(icon_speaker, rgb(0x13B5A6))},
      {"BtnAuto", 0xFF8A00, note_icon(icon_play, rgb(0xFF8A00))},
      {"Doremi", 0x7C4DFF, icon_doremi},
  };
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
  for (const Pair& p : singles) {
    cat.add(p.name, [p] { return round_button(rgb(p.colour), false, p.icon); });
  }
  cat.add("Pill", [] { return pill(false); }, {48, 44, 48, 44});
  cat.add("PillOn", [] { return pill(true); }, {48, 44, 48, 44});
  cat.add_alias("BtnLang", "Pill", {48, 44, 48, 44});
  cat.add("Panel", panel, {48, 48, 48, 48});
  cat.add("TouchArea", touch_area, {24, 24, 24, 24});
  cat.add("Logo", logo);

  cat.add("MojiJ", [] { return moji(true); });
  cat.add("MojiE", [] { return moji(false); });

  cat.add("Drum_Bass", [] { return drum(rgb(0xE53935), 0); });
  cat.add("Drum_Snare", [] { return drum(rgb(0x1E88E5), 1); });
  cat.add("Drum_Hitam", [] { return drum(rgb(0x43A047), 2); });
  cat.add("Drum_FloorTam", [] { return drum(rgb(0x8E24AA), 3); });
  cat.add("Drum_LowTam", [] { return drum(rgb(0xFB8C00), 4); });
  cat.add("Drum_Hiat", [] { return cymbal(rgb(0xFFF1A6), rgb(0xE3A81E), 1); });
  cat.add("Drum_Cymbal1", [] { return cymbal(rgb(0xFFF1A6), rgb(0xE3A81E), 0); });
  cat.add("Drum_cymbal2", [] { return cymbal(rgb(0xFFD9B0), rgb(0xD9782B), 0); });
  cat.add("Drum_RideCymbal", [] { return cymbal(rgb(0xFFF6C8), rgb(0xC9A227), 2); });

  cat.add("Back", back);
  cat.add("Car", car);
  for (int i = 1; i <= 4; ++i) {
    cat.add("Slide" + std::to_string(i), [i] { return slide(i); });
  }
  for (int i = 1; i <= 5; ++i) {
    cat.add("Credit" + std::to_string(i), [i] { return credit(i); });
  }
  return cat;
}

const Catalogue& catalogue() {
  static const Catalogue cat = build_catalogue();
  return cat;
}

}  // namespace

host::PictureRef picture(std::string_view name) {
  const Catalogue& cat = catalogue();
  const Entry* e = cat.find(name);
  if (e == nullptr) {
    return {};
  }
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const host::Texture>, std::less<>> textures;
  static std::map<std::string, host::PictureRef, std::less<>> pictures;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = pictures.find(name); it != pictures.end()) {
    return it->second;
  }
  auto& tex = textures[e->texture];
  if (!tex) {
    tex = cat.find(e->texture)->make().texture(e->texture);
  }
  host::PictureRef p = host::make_picture(e->name, tex, e->border);
  pictures.emplace(e->name, p);
  return p;
}

void register_named_pictures(host::PictureLibrary& library) {
  for (const std::string& name : named_key_pictures()) {
    library.add(picture(name));
  }
}

const std::vector<std::string>& picture_names() { return catalogue().names; }

const std::vector<std::string>& named_key_pictures() { return catalogue().key_names; }

}  // namespace design
