/*
 * Draws vector pictures into a float pixel buffer and turns them into textures. A Shape is a
 * function giving the signed distance to its edge (negative inside) plus a box around it; the
 * combining functions wrap these functions in new ones, so no pixel is computed until a Canvas
 * paints. Fill, outline and shadow each turn distance into coverage and share paint_box, which
 * blends the paint over what is there, so call order is stacking order. Shapes use design units
 * with y upwards, and the scale maps them to pixels. The buffer holds colour multiplied by alpha,
 * which pixel and texture divide out again.
 */
#include "design/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

namespace design {

namespace {

// The pixel rows new canvases on this thread paint (Canvas::RowBand): all of them unless a band is set.
struct Band {
  // The first row painted; `to` is the row after the last one.
  int from;
  int to;
};
thread_local Band row_band{0, std::numeric_limits<int>::max()};

float clamp01(float v) { return std::clamp(v, 0.0F, 1.0F); }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
P sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float length(P a) { return std::sqrt(dot(a, a)); }

// The two ends must differ, or this divides by zero; shadow() ensures it with a blur of at least
// half a pixel.
float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float segment_distance(P p, P a, P b) {
  const P pa = sub(p, a);
  const P ba = sub(b, a);
  const float bb = dot(ba, ba);
  // Clamping to 0..1 makes points past an end measure to that end, which gives strokes their round
  // caps. A segment of zero length counts as the point a.
  const float h = bb > 0 ? clamp01(dot(pa, ba) / bb) : 0.0F;
  return length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// The box must hold the whole shape: painting looks at most a pixel or two beyond it, so a box
// that is too small cuts the shape off.
Shape boxed(std::function<float(P)> f, float x0, float y0, float x1, float y1) {
  return Shape{std::move(f), x0, y0, x1, y1};
}

// Needs at least one point. The pad is the half width of a stroke, as the points mark its middle
// line.
Shape points_box(std::function<float(P)> f, const std::vector<P>& pts, float pad) {
  float x0 = pts.front().x;
  float x1 = x0;
  float y0 = pts.front().y;
  float y1 = y0;
  for (const P& q : pts) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return boxed(std::move(f), x0 - pad, y0 - pad, x1 + pad, y1 + pad);
}

}  // namespace

Rgba rgb(std::uint32_t hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0F, static_cast<float>((hex >> 8) & 0xFF) / 255.0F,
          static_cast<float>(hex & 0xFF) / 255.0F, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Positive amounts go towards white, negative ones towards black, and alpha stays. For example,
// -0.28 leaves 72 percent of each colour channel.
Rgba shade(Rgba c, float amount) {
  const Rgba target = amount >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
  return mix(c, target, std::fabs(amount));
}

Rgba with_alpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Shape circle(P c, float r) {
  return boxed([c, r](P p) { return length(sub(p, c)) - r; }, c.x - r, c.y - r, c.x + r, c.y + r);
}

Shape ellipse(P c, float rx, float ry) {
  return boxed(
      [c, rx, ry](P p) {
        const P q = sub(p, c);
        const float k0 = std::sqrt((q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry));
        const float k1 = std::sqrt((q.x * q.x) / (rx * rx * rx * rx) + (q.y * q.y) / (ry * ry * ry * ry));
        // At the centre the formula below would be 0 / 0, so the depth there is given directly.
        // Elsewhere the result is an approximation: exact on the edge, where k0 is 1, and along
        // the axes, but not in between.
        if (k1 <= 0) {
          return -std::min(rx, ry);
        }
        return k0 * (k0 - 1.0F) / k1;
      },
      c.x - rx, c.y - ry, c.x + rx, c.y + ry);
}

Shape round_rect(float x0, float y0, float x1, float y1, float r) {
  const P c{(x0 + x1) / 2, (y0 + y1) / 2};
  const P h{(x1 - x0) / 2, (y1 - y0) / 2};
  // A radius larger than half the shorter side would turn the shape inside out; limited, it gives
  // a pill.
  r = std::min({r, h.x, h.y});
  return boxed(
      [c, h, r](P p) {
        const float qx = std::fabs(p.x - c.x) - h.x + r;
        const float qy = std::fabs(p.y - c.y) - h.y + r;
        const float outside = length({std::max(qx, 0.0F), std::max(qy, 0.0F)});
        // The first term measures outside the corners, the second is the depth inside. For the
        // centre of a 10 by 10 box with r = 2, both q are -3, so the result is 0 - 3 - 2 = -5.
        return outside + std::min(std::max(qx, qy), 0.0F) - r;
      },
      x0, y0, x1, y1);
}

Shape polygon(std::vector<P> v) {
  // The function below takes v over by move, and arguments are evaluated in no fixed order, so the
  // box needs its own copy of the points.
  auto pts = v;
  return points_box(
      [v = std::move(v)](P p) {
        const std::size_t n = v.size();
        float d = dot(sub(p, v[0]), sub(p, v[0]));
        float s = 1.0F;
        // Starting with j at the last corner closes the outline; callers need not repeat the first
        // point.
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const P e = sub(v[j], v[i]);
          const P w = sub(p, v[i]);
          const float ee = dot(e, e);
          const float h = ee > 0 ? clamp01(dot(w, e) / ee) : 0.0F;
          const P b{w.x - e.x * h, w.y - e.y * h};
          d = std::min(d, dot(b, b));
          const bool c1 = p.y >= v[i].y;
          const bool c2 = p.y < v[j].y;
          const bool c3 = e.x * w.y > e.y * w.x;
          // Flips the sign for each edge that a horizontal ray from p crosses: an odd number of
          // crossings means inside. The test works for corners listed in either direction.
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
          }
        }
        return s * std::sqrt(d);
      },
      pts, 0.0F);
}

Shape triangle(P a, P b, P c) { return polygon({a, b, c}); }

Shape star(P c, int points, float r_outer, float r_inner, float rotation_deg) {
  std::vector<P> v;
  const float step = std::numbers::pi_v<float> / static_cast<float>(points);
  // Starts at 90 degrees, so an unrotated star has a tip pointing up. Outer and inner corners
  // alternate; with 5 points they are 36 degrees apart.
  const float start = std::numbers::pi_v<float> / 2 + rotation_deg * std::numbers::pi_v<float> / 180.0F;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? r_outer : r_inner;
    const float a = start + step * static_cast<float>(i);
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

Shape segment(P a, P b, float width) {
  const float r = width / 2;
  return boxed([a, b, r](P p) { return segment_distance(p, a, b) - r; }, std::min(a.x, b.x) - r,
               std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
}

Shape polyline(std::vector<P> v, float width) {
  const float r = width / 2;
  auto pts = v;
  return points_box(
      [v = std::move(v), r](P p) {
        // The nearest segment decides, so joints come out round. The line is not closed, and v
        // must not be empty.
        float d = length(sub(p, v[0]));
        for (std::size_t i = 1; i < v.size(); ++i) {
          d = std::min(d, segment_distance(p, v[i - 1], v[i]));
        }
        return d - r;
      },
      pts, r);
}

// A quadratic Bezier curve cut into 24 straight pieces. It starts at a and ends at b, while ctrl
// pulls the middle without being touched in general.
Shape curve(P a, P ctrl, P b, float width) {
  std::vector<P> pts;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const float u = 1 - t;
    pts.push_back(
        {u * u * a.x + 2 * u * t * ctrl.x + t * t * b.x, u * u * a.y + 2 * u * t * ctrl.y + t * t * b.y});
  }
  return polyline(std::move(pts), width);
}

Shape arc(P c, float radius, float start_deg, float end_deg, float width) {
  std::vector<P> pts;
  // About 6 degrees per piece and at least 8 pieces: an arc of 100 degrees gets 16 pieces of 6.25
  // degrees.
  const int steps = std::max(8, static_cast<int>(std::fabs(end_deg - start_deg) / 6.0F));
  for (int i = 0; i <= steps; ++i) {
    const float deg = start_deg + (end_deg - start_deg) * static_cast<float>(i) / static_cast<float>(steps);
    const float a = deg * std::numbers::pi_v<float> / 180.0F;
    pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return polyline(std::move(pts), width);
}

// The boxes are read before the moves below empty the two shapes; the functions that follow keep
// the same order.
Shape unite(Shape a, Shape b) {
  const float x0 = std::min(a.x0, b.x0);
  const float y0 = std::min(a.y0, b.y0);
  const float x1 = std::max(a.x1, b.x1);
  const float y1 = std::max(a.y1, b.y1);
  return boxed([a = std::move(a.sdf), b = std::move(b.sdf)](P p) { return std::min(a(p), b(p)); }, x0, y0, x1,
               y1);
}

Shape unite(std::vector<Shape> shapes) {
  // The list must hold at least one shape.
  Shape out = std::move(shapes.front());
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    out = unite(std::move(out), std::move(shapes[i]));
  }
  return out;
}

Shape intersect(Shape a, Shape b) {
  const float x0 = std::max(a.x0, b.x0);
  const float y0 = std::max(a.y0, b.y0);
  const float x1 = std::min(a.x1, b.x1);
  const float y1 = std::min(a.y1, b.y1);
  return boxed([a = std::move(a.sdf), b = std::move(b.sdf)](P p) { return std::max(a(p), b(p)); }, x0, y0, x1,
               y1);
}

// Negating b's distance swaps its inside and outside. Cutting can only make a smaller, so a's box
// still fits.
Shape subtract(Shape a, Shape b) {
  const float x0 = a.x0;
  const float y0 = a.y0;
  const float x1 = a.x1;
  const float y1 = a.y1;
  return boxed([a = std::move(a.sdf), b = std::move(b.sdf)](P p) { return std::max(a(p), -b(p)); }, x0, y0,
               x1, y1);
}

// A negative r shrinks the shape, and the box with it.
Shape grow(Shape s, float r) {
  const float x0 = s.x0 - r;
  const float y0 = s.y0 - r;
  const float x1 = s.x1 + r;
  const float y1 = s.y1 + r;
  return boxed([f = std::move(s.sdf), r](P p) { return f(p) - r; }, x0, y0, x1, y1);
}

// The band is centred on the edge, half of it outside, unlike Canvas::outline, which stays inside.
Shape ring(Shape s, float width) {
  const float h = width / 2;
  const float x0 = s.x0 - h;
  const float y0 = s.y0 - h;
  const float x1 = s.x1 + h;
  const float y1 = s.y1 + h;
  return boxed([f = std::move(s.sdf), h](P p) { return std::fabs(f(p)) - h; }, x0, y0, x1, y1);
}

Shape moved(Shape s, P o) {
  const float x0 = s.x0 + o.x;
  const float y0 = s.y0 + o.y;
  const float x1 = s.x1 + o.x;
  const float y1 = s.y1 + o.y;
  return boxed([f = std::move(s.sdf), o](P p) { return f({p.x - o.x, p.y - o.y}); }, x0, y0, x1, y1);
}

Paint solid(Rgba c) {
  return [c](P) { return c; };
}

Paint linear(P p0, Rgba c0, P p1, Rgba c1) {
  const P d = sub(p1, p0);
  // Two equal end points would divide by zero; with this floor the whole plane gets c0.
  const float dd = std::max(dot(d, d), 1e-6F);
  return [=](P p) { return mix(c0, c1, clamp01(dot(sub(p, p0), d) / dd)); };
}

Paint radial(P c, float radius, Rgba inner, Rgba outer) {
  return [=](P p) { return mix(inner, outer, clamp01(length(sub(p, c)) / radius)); };
}

// The band is read once, here, so a RowBand must exist before the canvas it is meant for. The
// buffer has its full size even with a band, which keeps row numbers the same for take_rows; rows
// outside the band stay transparent. Members are initialised in the order of their declaration, so
// the sizes and scale must be declared before the pixel counts that use them.
Canvas::Canvas(int width, int height, float scale)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(scale > 0 ? scale : 1.0F),
      px_w_(std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale_)))),
      px_h_(std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale_)))),
      px_(static_cast<std::size_t>(px_w_) * px_h_ * 4, 0.0F),
      band_from_(std::max(0, row_band.from)),
      band_to_(std::min(px_h_, row_band.to)) {}

Canvas::RowBand::RowBand(int from, int to) : saved_from_(row_band.from), saved_to_(row_band.to) {
  row_band = {from, to};
}

// Restoring the former band lets bands nest. The band belongs to a thread, so the object must end
// on the thread that made it.
Canvas::RowBand::~RowBand() { row_band = {saved_from_, saved_to_}; }

// Replaces rows instead of blending them, which joins canvases painted in separate bands. Canvases
// of different pixel sizes are left as they are, without any error.
void Canvas::take_rows(const Canvas& other, int from, int to) {
  if (other.px_w_ != px_w_ || other.px_h_ != px_h_) {
    return;
  }
  from = std::max(0, from);
  to = std::min(px_h_, to);
  if (from >= to) {
    return;
  }
  const auto row = [this](int y) { return static_cast<std::ptrdiff_t>(y) * px_w_ * 4; };
  std::copy(other.px_.begin() + row(from), other.px_.begin() + row(to), px_.begin() + row(from));
}

// Coverage gets the design-space point of a pixel centre and answers 0..1. `tile` gets the centre of a tile
// of pixels and the radius that holds it (design units) and answers the coverage every pixel within it has
// when that is sure (0 outside the shape, full deep inside it), else a negative number: strokes, outlines
// and shadows cover a small part of their box and fills are mostly inside, so one distance at a tile's
// centre stands for 64 pixels' distances.
template <typename Coverage, typename Tile>
void Canvas::paint_box(float bx0, float by0, float bx1, float by1, const Paint& paint, Coverage coverage,
                       Tile tile) {
  // One extra pixel on each side, since smoothed edges reach half a pixel beyond the shape, then
  // clipped to the canvas.
  const int x0 = std::max(0, static_cast<int>(std::floor(bx0 * scale_)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(by0 * scale_)) - 1);
  const int x1 = std::min(px_w_ - 1, static_cast<int>(std::ceil(bx1 * scale_)) + 1);
  const int y1 = std::min(px_h_ - 1, static_cast<int>(std::ceil(by1 * scale_)) + 1);
  constexpr int kTile = 8;
  // Half the tile's diagonal, in design units.
  const float radius = static_cast<float>(kTile) * 0.7072F / scale_;
  // Tiles stay where they are without a band; only the rows outside it are skipped.
  for (int ty = y0; ty <= y1; ty += kTile) {
    const int row_from = std::max(ty, band_from_);
    const int row_to = std::min({y1, ty + kTile - 1, band_to_ - 1});
    if (row_from > row_to) {
      continue;
    }
    for (int tx = x0; tx <= x1; tx += kTile) {
      // The middle of an 8 by 8 tile. The farthest pixel centre is 3.5 pixels away in both
      // directions, about 4.95, which the radius of about 5.66 covers.
      const P centre{static_cast<float>(tx + kTile / 2) / scale_,
                     static_cast<float>(ty + kTile / 2) / scale_};
      const float same = tile(centre, radius);
      if (same == 0) {
        continue;
      }
      for (int y = row_from; y <= row_to; ++y) {
        for (int x = tx; x <= std::min(x1, tx + kTile - 1); ++x) {
          const P p{(static_cast<float>(x) + 0.5F) / scale_, (static_cast<float>(y) + 0.5F) / scale_};
          const float cov = same > 0 ? same : coverage(p);
          if (cov <= 0) {
            continue;
          }
          const Rgba c = paint(p);
          const float a = clamp01(c.a * cov);
          if (a <= 0) {
            continue;
          }
          float* d = &px_[(static_cast<std::size_t>(y) * px_w_ + x) * 4];
          // The paint's colour is multiplied by its alpha here, and the old content keeps the
          // rest. Half-opaque red on an empty pixel stores red 0.5 and alpha 0.5.
          const float keep = 1 - a;
          d[0] = c.r * a + d[0] * keep;
          d[1] = c.g * a + d[1] * keep;
          d[2] = c.b * a + d[2] * keep;
          d[3] = a + d[3] * keep;
        }
      }
    }
  }
}

// A distance changes at most as fast as the point moves, so a tile whose centre lies farther than its radius
// beyond an edge of coverage lies wholly on that side. The shapes' distances are exact or close to it; twice
// the radius and a pixel more leaves room for those that are not (the ellipse's), at the cost of a few tiles
// measured pixel by pixel for nothing.
bool Canvas::beyond(float distance, float edge, float radius) const {
  // At scale 1 the radius is about 5.66, so for an edge of 0.5 the centre must be at least 12.8
  // units away.
  return distance >= edge + 2 * radius + 1.0F / scale_;
}

void Canvas::fill(const Shape& s, const Paint& paint, float opacity) {
  // Coverage falls from 1 to 0 over one pixel centred on the edge: half a pixel inside is full,
  // the edge itself 0.5. Opacity multiplies this, on top of the paint's own alpha.
  paint_box(
      s.x0, s.y0, s.x1, s.y1, paint, [&](P p) { return clamp01(0.5F - s.at(p) * scale_) * opacity; },
      [&](P c, float r) {
        const float d = s.at(c);
        return beyond(d, 0.5F / scale_, r) ? 0.0F : beyond(-d, 0.5F / scale_, r) ? opacity : -1.0F;
      });
}

void Canvas::fill(const Shape& s, Rgba c, float opacity) { fill(s, solid(c), opacity); }

void Canvas::outline(const Shape& s, float width, Rgba c) {
  paint_box(
      s.x0, s.y0, s.x1, s.y1, solid(c),
      [&](P p) {
        const float d = s.at(p);
        // The larger of the two distances is negative just between the edge and `width` inside it.
        // The line never leaves the shape, so the shape's own box is enough.
        return clamp01(0.5F - std::max(d, -d - width) * scale_);
      },
      [&](P centre, float r) {
        const float d = s.at(centre);
        // Skips tiles outside the shape or deeper in than the line. Tiles near the line are
        // measured pixel by pixel, even where it is wide.
        return beyond(d, 0.5F / scale_, r) || beyond(-d - width, 0.5F / scale_, r) ? 0.0F : -1.0F;
      });
}

void Canvas::shadow(const Shape& s, P offset, float blur, Rgba c) {
  // The floor of half a pixel keeps the fade from having zero length when blur is 0.
  const float b = std::max(blur, 0.5F / scale_);
  paint_box(
      s.x0 + offset.x - b, s.y0 + offset.y - b, s.x1 + offset.x + b, s.y1 + offset.y + b, solid(c),
      [&](P p) {
        // Half strength at the moved edge, fading over `blur` to each side. It is also full
        // beneath the shape itself, so a shadow belongs before the fill.
        return 1.0F - smoothstep(-b, b, s.at({p.x - offset.x, p.y - offset.y}));
      },
      [&](P centre, float r) {
        const float d = s.at({centre.x - offset.x, centre.y - offset.y});
        return beyond(d, b, r) ? 0.0F : beyond(-d, b, r) ? 1.0F : -1.0F;
      });
}

Rgba Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= px_w_ || y >= px_h_) {
    return {0, 0, 0, 0};
  }
  const float* s = &px_[(static_cast<std::size_t>(y) * px_w_ + x) * 4];
  // An empty pixel has no colour to recover, and dividing by its alpha would fail.
  if (s[3] <= 0) {
    return {0, 0, 0, 0};
  }
  return {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
}

std::shared_ptr<const host::Texture> Canvas::texture(std::string name) const {
  auto t = std::make_shared<host::Texture>();
  t->width = px_w_;
  t->height = px_h_;
  t->name = std::move(name);
  t->readable = true;
  t->rgba.resize(px_.size());
  const auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0F)); };
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    const float a = px_[i + 3];
    const std::uint8_t a8 = to8(a);
    // Alpha below half of 1/255 rounds to 0. Skipping such pixels also avoids dividing by zero.
    if (a8 == 0) {
      continue;  // stays 0, 0, 0, 0
    }
    // Textures hold plain colour, so alpha is divided out before rounding; the clamp in to8
    // catches results slightly above 1. Row 0 is the one with the smallest y, the bottom of the
    // picture.
    t->rgba[i] = to8(px_[i] / a);
    t->rgba[i + 1] = to8(px_[i + 1] / a);
    t->rgba[i + 2] = to8(px_[i + 2] / a);
    t->rgba[i + 3] = a8;
  }
  return t;
}

}  // namespace design
