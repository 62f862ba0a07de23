#pragma once

// A small raster toolkit for drawing the toy's pictures in code.
//
// Shapes are signed distance functions in pixels (negative inside), so every edge is anti-aliased
// analytically: a pixel is covered by clamp(0.5 - d, 0, 1). Coordinates are y-up with the origin at the
// bottom-left corner of the canvas and pixel centres at (x + 0.5, y + 0.5), the same orientation as
// host::Texture rows (row 0 at the bottom). Pixels outside every shape stay fully transparent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/picture.h"

namespace design {

// A straight (not premultiplied) colour, components 0..1.
struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// 0xRRGGBB with an alpha.
Rgba rgb(std::uint32_t hex, float alpha = 1.0F);
Rgba mix(Rgba a, Rgba b, float t);
// Towards white (amount > 0) or black (amount < 0), alpha kept.
Rgba shade(Rgba c, float amount);
Rgba with_alpha(Rgba c, float alpha);

struct P {
  float x = 0;
  float y = 0;
};

// A shape: a signed distance (pixels, negative inside) and a box outside of which the distance is at
// least 1, so drawing can skip the rest of the canvas.
struct Shape {
  std::function<float(P)> sdf;
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;

  float at(P p) const { return sdf(p); }
};

Shape circle(P centre, float radius);
Shape ellipse(P centre, float rx, float ry);
Shape round_rect(float x0, float y0, float x1, float y1, float radius);
// A convex or concave simple polygon (either winding).
Shape polygon(std::vector<P> points);
Shape triangle(P a, P b, P c);
// A star with `points` tips; rotation 0 puts a tip straight up.
Shape star(P centre, int points, float r_outer, float r_inner, float rotation_deg = 0);
// A stroke with round caps and joins.
Shape segment(P a, P b, float width);
Shape polyline(std::vector<P> points, float width);
// A quadratic curve from a to b pulled towards ctrl, drawn as a stroke.
Shape curve(P a, P ctrl, P b, float width);
// An arc of a circle from start to end degrees (counter-clockwise, 0 = +x), as a stroke.
Shape arc(P centre, float radius, float start_deg, float end_deg, float width);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grown outwards by r (shrunk for negative r); corners round off.
Shape grow(Shape s, float r);
// A band of the given width centred on the outline.
Shape ring(Shape s, float width);
Shape moved(Shape s, P offset);

// The colour of a fill at each point.
using Paint = std::function<Rgba(P)>;
Paint solid(Rgba c);
Paint linear(P p0, Rgba c0, P p1, Rgba c1);
Paint radial(P centre, float radius, Rgba inner, Rgba outer);

// Drawing coordinates are design units; the pixels are `scale` per unit, so one design can be stored
// smaller (or larger) than it is laid out, edges still anti-aliased at pixel level.
class Canvas {
 public:
  Canvas(int width, int height, float scale = 1.0F);

  // Size in design units.
  int width() const { return width_; }
  int height() const { return height_; }
  // Size in pixels.
  int pixel_width() const { return px_w_; }
  int pixel_height() const { return px_h_; }
  float scale() const { return scale_; }

  // Paints the shape over what is there ("over" compositing), scaled by opacity.
  void fill(const Shape& s, const Paint& paint, float opacity = 1.0F);
  void fill(const Shape& s, Rgba c, float opacity = 1.0F);
  // A band of the given width just inside the shape's edge, so the silhouette does not grow.
  void outline(const Shape& s, float width, Rgba c);
  // A soft copy of the shape, moved by offset and blurred over `blur` pixels on each side of its edge.
  void shadow(const Shape& s, P offset, float blur, Rgba c);
  // Straight colour of a pixel, pixel coordinates (transparent outside the canvas).
  Rgba pixel(int x, int y) const;
  // The pixels as a readable RGBA8 texture with straight alpha.
  std::shared_ptr<const host::Texture> texture(std::string name) const;

  // Canvases made on this thread while a RowBand lives paint only the pixel rows [from, to): a picture can
  // then be drawn a band at a time, its drawing code run once per band, and put together with take_rows.
  // A pixel is worked out exactly as when the whole canvas is painted, so the pixels are the same.
  class RowBand {
   public:
    RowBand(int from, int to);
    ~RowBand();
    RowBand(const RowBand&) = delete;
    RowBand& operator=(const RowBand&) = delete;

   private:
    int saved_from_;
    int saved_to_;
  };
  // Copies the pixel rows [from, to) of a canvas of the same size.
  void take_rows(const Canvas& other, int from, int to);

 private:
  template <typename Coverage, typename Tile>
  void paint_box(float x0, float y0, float x1, float y1, const Paint& paint, Coverage coverage, Tile tile);
  bool beyond(float distance, float edge, float radius) const;

  int width_;
  int height_;
  float scale_;
  int px_w_;
  int px_h_;
  std::vector<float> px_;  // premultiplied RGBA
  int band_from_;          // the pixel rows painted (RowBand)
  int band_to_;
};

}  // namespace design
