/*
 * Draws a host draw list with SDL, keeping the last frame in a canvas texture so that a new list
 * repaints just the region that differs. The caller sets the view, calls draw or draw_progress,
 * and presents by itself. draw compares the list with the one it drew before, repaints the canvas
 * inside a clip rectangle and copies it to the window. Pictures and text lines are kept as
 * textures stamped with the frame number of their last use, which decides what is let go.
 */
#include "app/desktop/renderer.h"

#include "app/desktop/draw_change.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "host/text_fit.h"

namespace desktop {
namespace {

constexpr SDL_Color kBars{0x10, 0x18, 0x38, 255};  // around the 16:9 view, as on the web page
// Reaching this count starts a clean-up before the next text is added; it is no hard limit, as
// texts in recent use stay.
constexpr std::size_t kMaxTextTextures = 512;
// Pictures let go at once of at least this many bytes are handed back to the system (the heap would keep
// them for later allocations).
constexpr std::size_t kTrimBytes = 1 << 20;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); }

SDL_Color tint(const host::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

}  // namespace

// The world's origin sits in the middle of the view, and y turns from up to down. In a 1600x900
// view at (0, 0) with 100 pixels per unit, world (1, 1) lands on pixel (900, 350).
SDL_FPoint View::to_pixels(host::Vec2 world) const {
  const float s = pixels_per_unit();
  return {static_cast<float>(x) + static_cast<float>(w) / 2 + world.x * s,
          static_cast<float>(y) + static_cast<float>(h) / 2 - world.y * s};
}

// Gives pixels counted from the view's lower left corner, y up. With a pixel ratio of 2 and a view
// 900 high at (0, 0), window point (10, 20) becomes (20, 860). Points on the bars come out
// negative or beyond the view's size, which contains_screen tells apart.
host::Vec2 View::to_screen(float window_x, float window_y) const {
  return {window_x * pixel_ratio - static_cast<float>(x), static_cast<float>(y + h) - window_y * pixel_ratio};
}

bool View::contains_screen(host::Vec2 screen) const {
  return screen.x >= 0 && screen.y >= 0 && screen.x <= static_cast<float>(w) &&
         screen.y <= static_cast<float>(h);
}

// SDL gives mouse positions in window units, while drawing is in pixels; on a high-density display
// the two differ, and pixel_ratio links them.
View fit_view(SDL_Window* window) {
  int ww = 1;
  int wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  int cw = ww;
  int ch = wh;
  SDL_GetWindowSizeInPixels(window, &cw, &ch);
  View v;
  v.pixel_ratio = ww > 0 ? static_cast<float>(cw) / static_cast<float>(ww) : 1.0F;
  v.w = cw;
  // Full width is tried first, then full height if that is too tall. 1920x1200 gives 1920x1080
  // with bars of 60 above and below; 2000x900 would need a height of 1125, so it becomes 1600x900
  // with bars of 200 at the sides.
  v.h = static_cast<int>(std::lround(cw * 9.0 / 16.0));
  if (v.h > ch) {
    v.h = ch;
    v.w = static_cast<int>(std::lround(ch * 16.0 / 9.0));
  }
  v.x = (cw - v.w) / 2;
  v.y = (ch - v.h) / 2;
  return v;
}

Renderer::Renderer(SDL_Renderer* renderer, TTF_Font* font) : renderer_(renderer), layout_(font) {}

// Has to run while the SDL_Renderer still exists, because destroying that frees its textures too.
// The renderer itself is left to the caller.
Renderer::~Renderer() {
  if (canvas_ != nullptr) {
    SDL_DestroyTexture(canvas_);
  }
  for (auto& entry : textures_) {
    SDL_DestroyTexture(entry.second.texture);
  }
  for (auto& entry : texts_) {
    SDL_DestroyTexture(entry.second.texture);
  }
}

void Renderer::clear_background() {
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect box{view_.x, view_.y, view_.w, view_.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer_, &box);
}

// Keyed by address. The entry also holds a shared pointer to the source, so the address cannot
// pass to another texture while the entry lives. A hit does not renew `used`; mark_used does that.
SDL_Texture* Renderer::texture_for(const std::shared_ptr<const host::Texture>& texture) {
  const auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    return it->second.texture;
  }
  SDL_Texture* t = nullptr;
  const std::size_t row = static_cast<std::size_t>(texture->width) * 4;
  // The pixel buffer has to match the size exactly, since the row copy below relies on it.
  if (texture->width > 0 && texture->height > 0 &&
      texture->rgba.size() == row * static_cast<std::size_t>(texture->height)) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                          texture->height);
  }
  if (t != nullptr) {
    // The host's rows run bottom-up; a texture's top-down.
    std::vector<std::uint8_t> flipped(texture->rgba.size());
    for (int y = 0; y < texture->height; ++y) {
      std::copy_n(texture->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                  flipped.begin() +
                      static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(texture->height - 1 - y)));
    }
    SDL_UpdateTexture(t, nullptr, flipped.data(), static_cast<int>(row));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  // A failed upload is stored as null too, so it is not tried again for each item that uses it.
  textures_.emplace(texture.get(), Uploaded{texture, t, frame_});
  return t;
}

// Has to run before drop_unused in the same frame: a texture uploaded earlier still carries its
// old frame number, even if it was just drawn.
void Renderer::mark_used(const host::DrawList& list) {
  for (const host::DrawItem& item : list) {
    if (item.picture && item.picture->texture) {
      if (const auto it = textures_.find(item.picture->texture.get()); it != textures_.end()) {
        it->second.used = frame_;
      }
    }
  }
}

void Renderer::drop_unused() {
  std::size_t bytes = 0;
  for (auto e = textures_.begin(); e != textures_.end();) {
    if (e->second.used != frame_) {
      // Counts the size of the source pixels, which this entry may have been the last to hold.
      bytes += e->second.source->rgba.size();
      if (e->second.texture != nullptr) {
        SDL_DestroyTexture(e->second.texture);
      }
      e = textures_.erase(e);
    } else {
      ++e;
    }
  }
  if (bytes >= kTrimBytes) {
    malloc_trim(0);
  }
}

void Renderer::quad(SDL_Texture* texture, const host::Affine& t, float x0, float y0, float x1, float y1,
                    float u0, float v0, float u1, float v1, SDL_Color color) {
  // Corners in local units (y up), then world, then pixels; v0 goes with y0 (the bottom edge).
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const host::Vec3 w = t.apply({xs[i], ys[i], 0});
    vertices[i].position = view_.to_pixels({w.x, w.y});
    vertices[i].color = color;
    vertices[i].tex_coord = {us[i], vs[i]};
  }
  // Two triangles that share the diagonal from corner 0 to corner 2. Without a texture they are
  // filled with the plain colour; with one, the colour tints it.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

void Renderer::draw_picture(const host::DrawItem& item) {
  const float w = item.size.x;
  const float h = item.size.y;
  // The pivot is a fraction of the size and becomes the local origin: a pivot of 0.5 on a width of
  // 4 puts the left edge at -2.
  const float x0 = -item.pivot.x * w;
  const float y0 = -item.pivot.y * h;
  const SDL_Color color = tint(item.color);
  // An item without a picture is a plain coloured rectangle, whereas one whose picture cannot be
  // uploaded draws nothing.
  if (!item.picture || !item.picture->texture) {
    quad(nullptr, item.transform, x0, y0, x0 + w, y0 + h, 0, 0, 0, 0, color);
    return;
  }
  const host::Picture& p = *item.picture;
  SDL_Texture* texture = texture_for(p.texture);
  if (texture == nullptr || p.rect.width <= 0 || p.rect.height <= 0) {
    return;
  }
  const auto tw = static_cast<float>(p.texture->width);
  const auto th = static_cast<float>(p.texture->height);
  const host::Border& b = p.border;
  const bool sliced =
      item.image_type == host::ImageType::Sliced && (b.left > 0 || b.bottom > 0 || b.right > 0 || b.top > 0);
  if (!sliced) {
    // The picture's rectangle counts from the bottom, but the uploaded rows run top-down, so v is
    // mirrored. In a texture 100 high, a rectangle at y 20 with height 30 has its bottom edge at v
    // 0.8 and its top at 0.5.
    quad(texture, item.transform, x0, y0, x0 + w, y0 + h, p.rect.x / tw, (th - p.rect.y) / th,
         (p.rect.x + p.rect.width) / tw, (th - p.rect.y - p.rect.height) / th, color);
    return;
  }
  // Nine-slice: corners keep their size (border in texture pixels = local units), edges and centre
  // stretch; borders wider than the rectangle shrink to fit, as on the web page.
  const float kx = b.left + b.right > w ? w / (b.left + b.right) : 1.0F;
  // Borders of 20 and 20 in a height of 30 give 0.75, so each takes 15 and nothing is left for the
  // middle row.
  const float ky = b.bottom + b.top > h ? h / (b.bottom + b.top) : 1.0F;
  const float lx[4] = {x0, x0 + b.left * kx, x0 + w - b.right * kx, x0 + w};
  const float ly[4] = {y0, y0 + b.bottom * ky, y0 + h - b.top * ky, y0 + h};
  // The cuts in the texture use the full borders even where the drawn ones shrink, so a corner is
  // scaled down rather than cropped.
  const float px[4] = {p.rect.x, p.rect.x + b.left, p.rect.x + p.rect.width - b.right,
                       p.rect.x + p.rect.width};
  const float py[4] = {p.rect.y, p.rect.y + b.bottom, p.rect.y + p.rect.height - b.top,
                       p.rect.y + p.rect.height};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Skips cells with no area, such as a side without a border or a middle squeezed out by the
      // shrinking above.
      if (lx[i + 1] - lx[i] <= 0 || ly[j + 1] - ly[j] <= 0 || px[i + 1] - px[i] <= 0 ||
          py[j + 1] - py[j] <= 0) {
        continue;
      }
      quad(texture, item.transform, lx[i], ly[j], lx[i + 1], ly[j + 1], px[i] / tw, (th - py[j]) / th,
           px[i + 1] / tw, (th - py[j + 1]) / th, color);
    }
  }
}

// The size is part of the key ("24|Hello") because glyphs are rendered anew for each size. The
// colour is not: the text is rendered in white and tinted by the vertices, so one texture serves
// every colour.
const Renderer::TextTexture* Renderer::text_texture(const std::string& line, int pixel_size) {
  std::string key = std::to_string(pixel_size);
  key += '|';
  key += line;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    if (texts_.size() >= kMaxTextTextures) {
      // Drop what was not drawn in the last frames (texts that changed, or changed size).
      for (auto e = texts_.begin(); e != texts_.end();) {
        // At frame 10 a text last used in frame 7 goes and one from frame 8 stays. If all are that
        // recent, the cache grows past the limit.
        if (e->second.used + 2 < frame_) {
          SDL_DestroyTexture(e->second.texture);
          e = texts_.erase(e);
        } else {
          ++e;
        }
      }
    }
    // Has to come before the rendering below, which uses whatever size the font is set to.
    layout_.use_size(pixel_size);
    TextTexture t;
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended(layout_.font(), line.c_str(), SDL_Color{255, 255, 255, 255})) {
      t.texture = SDL_CreateTextureFromSurface(renderer_, s);
      t.width = s->w;
      t.height = s->h;
      SDL_FreeSurface(s);
    }
    // A line that failed to render is kept with a null texture, so it gives null from now on
    // without another attempt.
    it = texts_.emplace(std::move(key), t).first;
  }
  it->second.used = frame_;
  return it->second.texture != nullptr ? &it->second : nullptr;
}

void Renderer::draw_text(const host::DrawItem& item) {
  if (item.text.empty() || item.font_size <= 0) {
    return;
  }
  // Glyphs are drawn at the size they take on the screen, so they stay sharp at any window size.
  const host::Affine& t = item.transform;
  // The square root of the determinant is the mean scale of the two axes: factors of 2 and 8 give
  // 4. The absolute value keeps mirrored items drawable.
  const float scale = std::sqrt(std::fabs(t.ax.x * t.ay.y - t.ax.y * t.ay.x)) * view_.pixels_per_unit();
  // Written this way round so that NaN is turned away along with zero.
  if (!(scale > 0)) {
    return;
  }
  const LaidOutText& text = layout_.lay_out(item, scale);
  const float to_local = text.size / static_cast<float>(text.pixel_size);  // local units per glyph pixel
  const float w = item.size.x;
  const float h = item.size.y;
  const float cx = -item.pivot.x * w + w / 2;
  // The middle of the first line: the box's centre raised by half the height between first and
  // last line. With three lines their centres lie one pitch above, on and one pitch below the
  // box's centre.
  const float top = -item.pivot.y * h + h / 2 +
                    (static_cast<float>(text.lines.size()) - 1) * text.size * host::kTextLinePitch / 2;
  SDL_Color color = tint(item.color);
  for (std::size_t k = 0; k < text.lines.size(); ++k) {
    // An empty line draws nothing but keeps its place, as `k` still counts it.
    if (text.lines[k].empty()) {
      continue;
    }
    const TextTexture* tex = text_texture(text.lines[k], text.pixel_size);
    if (tex == nullptr) {
      continue;
    }
    // Each line centred on its place, the middle of the font's height on the line's middle.
    const float lw = static_cast<float>(tex->width) * to_local;
    const float lh = static_cast<float>(tex->height) * to_local;
    const float cy = top - static_cast<float>(k) * text.size * host::kTextLinePitch;
    // v runs from 1 at the bottom to 0 at the top, because a rendered text has its first row at
    // the top.
    quad(tex->texture, t, cx - lw / 2, cy - lh / 2, cx + lw / 2, cy + lh / 2, 0, 1, 1, 0, color);
  }
}

// All four corners are needed, as a rotated item can have its extremes at any of them.
SDL_Rect Renderer::bounds(const host::DrawItem& item) const {
  const float x0 = -item.pivot.x * item.size.x;
  const float y0 = -item.pivot.y * item.size.y;
  float left = INFINITY;
  float top = INFINITY;
  float right = -INFINITY;
  float bottom = -INFINITY;
  for (const host::Vec2 corner :
       {host::Vec2{x0, y0}, host::Vec2{x0 + item.size.x, y0}, host::Vec2{x0, y0 + item.size.y},
        host::Vec2{x0 + item.size.x, y0 + item.size.y}}) {
    const host::Vec3 w = item.transform.apply({corner.x, corner.y, 0});
    const SDL_FPoint p = view_.to_pixels({w.x, w.y});
    // A position that is no finite number gives no usable box, so the whole canvas counts as
    // touched.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      return {0, 0, canvas_w_, canvas_h_};
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Two pixels more on each side for the filtering at the edges.
  const float limit = 1e6F;
  // Clamped before the conversion, since casting a float outside the range of int is undefined.
  const int l = static_cast<int>(std::floor(std::clamp(left, -limit, limit))) - 2;
  const int t = static_cast<int>(std::floor(std::clamp(top, -limit, limit))) - 2;
  const int r = static_cast<int>(std::ceil(std::clamp(right, -limit, limit))) + 2;
  const int b = static_cast<int>(std::ceil(std::clamp(bottom, -limit, limit))) + 2;
  return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// No value means that the whole frame has to be drawn; an empty rectangle means that nothing
// differs. Items are compared by their position in the list, so a list of another length is drawn
// whole.
std::optional<SDL_Rect> Renderer::changed_region(const host::DrawList& list) const {
  if (!canvas_holds_list_ || !(drawn_view_ == view_) || list.size() != drawn_.size()) {
    return std::nullopt;
  }
  SDL_Rect region{0, 0, 0, 0};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const host::DrawItem& now = list[i];
    const host::DrawItem& was = drawn_[i];
    if (same_item(now, was)) {
      continue;
    }
    // A text may reach beyond its box: the whole frame is drawn again.
    if (now.kind == host::DrawItem::Kind::Text || was.kind == host::DrawItem::Kind::Text) {
      return std::nullopt;
    }
    // Both places count: the new one to be painted, the old one to be wiped. A picture moving from
    // x 100..150 to 300..350 gives one region of 98..352, margins included.
    for (const SDL_Rect r : {bounds(now), bounds(was)}) {
      if (region.w == 0 || region.h == 0) {
        region = r;
      } else {
        SDL_UnionRect(&region, &r, &region);
      }
    }
  }
  return region;
}

// The list's order is the painting order, so later items cover earlier ones.
void Renderer::draw_items(const host::DrawList& list) {
  for (const host::DrawItem& item : list) {
    if (!(item.color.a > 0)) {
      continue;
    }
    if (item.kind == host::DrawItem::Kind::Text) {
      draw_text(item);
    } else {
      draw_picture(item);
    }
  }
}

void Renderer::draw(const host::DrawList& list) {
  // Raised before anything is drawn, so that marks made in this frame differ from all earlier
  // ones.
  ++frame_;
  int ow = 0;
  int oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (canvas_ == nullptr || ow != canvas_w_ || oh != canvas_h_) {
    if (canvas_ != nullptr) {
      SDL_DestroyTexture(canvas_);
    }
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    canvas_w_ = ow;
    canvas_h_ = oh;
    // A new canvas has no defined contents; this makes changed_region ask for a whole frame.
    canvas_holds_list_ = false;
  }
  const SDL_Rect box{view_.x, view_.y, view_.w, view_.h};
  if (canvas_ == nullptr || SDL_SetRenderTarget(renderer_, canvas_) != 0) {
    // No canvas on this renderer: every frame drawn whole, straight into the window.
    clear_background();
    SDL_RenderSetClipRect(renderer_, &box);
    draw_items(list);
    SDL_RenderSetClipRect(renderer_, nullptr);
    mark_used(list);
    drop_unused();
    return;
  }
  const std::optional<SDL_Rect> changed = changed_region(list);
  SDL_Rect clip = box;
  if (!changed) {
    clear_background();
  } else if (SDL_IntersectRect(&box, &*changed, &clip) == SDL_TRUE) {
    // Black is the ground that clear_background lays under the items. The region has to be wiped
    // first, or translucent items would add up over their old image.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &clip);
  } else {
    clip = {0, 0, 0, 0};
  }
  if (clip.w > 0 && clip.h > 0) {
    SDL_RenderSetClipRect(renderer_, &clip);
    // The whole list is drawn again, not just the changed items, because others may lie under or
    // over the region; the clip keeps the rest of the canvas as it was.
    draw_items(list);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  // Copied whole even when nothing changed, as SDL does not promise that the window's back buffer
  // survives a present.
  SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
  mark_used(list);  // drawn or not, what the list holds is on the canvas
  // After a partial frame, textures that left the list stay until the next whole one, so a picture
  // that returns in between needs no new upload.
  if (!changed) {
    drop_unused();
  }
  // The next frame is compared with this list and view, so they have to be stored together with
  // the flag.
  drawn_ = list;
  drawn_view_ = view_;
  canvas_holds_list_ = true;
}

void Renderer::draw_progress(float fraction) {
  // The bar goes straight to the window, past the canvas; the next draw then starts with a whole
  // frame.
  canvas_holds_list_ = false;
  clear_background();
  // In a 1600x900 view the bar is 800x22 at (400, 439), and a fraction of 0.25 fills 200 pixels.
  // The least height of 8 keeps it visible in a small window.
  const int bw = view_.w / 2;
  const int bh = std::max(8, view_.h / 40);
  const SDL_Rect frame{view_.x + (view_.w - bw) / 2, view_.y + (view_.h - bh) / 2, bw, bh};
  SDL_SetRenderDrawColor(renderer_, 0x33, 0x3c, 0x66, 255);
  SDL_RenderFillRect(renderer_, &frame);
  const SDL_Rect fill{
      frame.x, frame.y,
      static_cast<int>(std::lround(static_cast<float>(bw) * std::clamp(fraction, 0.0F, 1.0F))), bh};
  SDL_SetRenderDrawColor(renderer_, 0xff, 0xd2, 0x3c, 255);
  SDL_RenderFillRect(renderer_, &fill);
}

// Has to be called after drawing and before the present, which leaves the back buffer undefined.
// Rows are packed without padding, three bytes a pixel; on failure the result is empty though
// width and height are still set.
std::vector<std::uint8_t> Renderer::read_pixels(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0) {
    rgb.clear();
  }
  return rgb;
}

}  // namespace desktop
