// Letters drawn as strokes: the Latin capitals and the kana the pictures need.

#include <cmath>
#include <string_view>
#include <vector>

#include "design/art/kit.h"

namespace design::art {

namespace {

Stroke line(P a, P b) { return {a, b}; }
// Points along an elliptical arc, with angles in degrees and about one segment per 8 degrees, but
// at least 8. The sign of a1 - a0 sets the direction: 90 to -90 runs clockwise from top to bottom
// in 22 segments, giving 23 points.
Stroke earc(P c, float rx, float ry, float a0, float a1) {
  Stroke s;
  const int n = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 8));
  for (int i = 0; i <= n; ++i) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0F;
    s.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return s;
}
// A quadratic Bezier curve sampled at 17 points. It starts at a and ends at b; k only bends it and
// is generally not on the curve.
Stroke quad(P a, P k, P b) {
  Stroke s;
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0F;
    const float u = 1 - t;
    s.push_back({u * u * a.x + 2 * u * t * k.x + t * t * b.x, u * u * a.y + 2 * u * t * k.y + t * t * b.y});
  }
  return s;
}
// Continues one stroke with another's points, so a gap between them becomes a straight line.
// merged() differs in keeping the strokes separate.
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
      // Coordinates outside 0 to 1 are allowed and are not clamped.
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

}  // namespace

Glyph latin(char ch) {
  switch (ch) {
    case 'A':
      return {{{0.1F, 0}, {0.5F, 1}, {0.9F, 0}}, line({0.27F, 0.36F}, {0.73F, 0.36F})};
    case 'B':
      // Each bowl is one stroke that leaves the stem, follows a half ellipse clockwise and returns
      // to the stem, which closes the letter's counters.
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
      // The arc goes on to 360 degrees, ending at (0.94, 0.5), and the added point draws the bar
      // back to x 0.6.
      return {join(earc({0.52F, 0.5F}, 0.42F, 0.5F, 45, 360), {{0.6F, 0.5F}})};
    default:
      return {};
  }
}

// Katakana used by the do-re-mi letters and the language toggle.
Glyph kana(std::string_view name) {
  // These two shapes are built before the name is checked because "fa" and "ra" reuse them in
  // smaller boxes.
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
    // The boxes overrun the unit box to use up the shapes' own margins: the first shape's leftmost
    // point, 0.12, lands at about -0.05, not -0.12.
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
      // Only positions scale with w and h. The pen width is passed on as it is, so the caller has
      // to choose it to suit the letter's size.
      t.push_back({x + q.x * w, y + q.y * h});
    }
    inner.push_back(polyline(std::move(t), width));
  }
  // The strokes are united before painting so the rim surrounds the whole letter. Painted one by
  // one, a later stroke's rim would cut across an earlier stroke's fill.
  const Shape shape = unite(std::move(inner));
  c.fill(grow(shape, width * 0.42F), rim);
  c.fill(shape, fill);
}

}  // namespace design::art
