#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/text_layout.h"
#include "host/draw_list.h"

namespace desktop {

// Where the 16:9 world sits in the window, in output pixels (as the web page: the largest 16:9 box that
// fits, centred, dark bars around it).
struct View {
  int x = 0;
  int y = 0;
  int w = 1;
  int h = 1;
  float pixel_ratio = 1;  // output pixels per window coordinate (high-DPI screens)

  float pixels_per_unit() const { return static_cast<float>(h) / 10.0F; }  // the camera shows y -5..5
  // World point to output pixels (y down).
  SDL_FPoint to_pixels(host::Vec2 world) const;
  // Window coordinates to the host's screen space: view pixels from the lower-left corner, y up.
  host::Vec2 to_screen(float window_x, float window_y) const;
  bool contains_screen(host::Vec2 screen) const;
  friend bool operator==(const View&, const View&) = default;
};

// The view for the window's size now.
View fit_view(SDL_Window* window);

// Draws the host's draw list: pictures as textures uploaded once, with their tint, transform and nine-slice
// border; texts with SDL_ttf in Noto Sans CJK, fitted to their rectangles; plain rectangles in their colour.
// Frames are drawn into a canvas texture that keeps them; when only some pictures moved or changed (a car
// crossing the title), only the box around where they were and where they are is drawn again. Only the
// pictures of what is shown are kept uploaded.
class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, TTF_Font* font);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Where the next frames go in the window.
  void set_view(const View& view) { view_ = view; }

  void draw(const host::DrawList& list);
  // The loading screen: a bar filled to `fraction`.
  void draw_progress(float fraction);
  // The pixels of what was last drawn (call before present), RGB rows top-down.
  std::vector<std::uint8_t> read_pixels(int& width, int& height);

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t used = 0;
  };

  SDL_Texture* texture_for(const std::shared_ptr<const host::Texture>& texture);
  void draw_picture(const host::DrawItem& item);
  void draw_text(const host::DrawItem& item);
  const TextTexture* text_texture(const std::string& line, int pixel_size);
  void quad(SDL_Texture* texture, const host::Affine& t, float x0, float y0, float x1, float y1, float u0,
            float v0, float u1, float v1, SDL_Color color);
  void clear_background();
  // Output pixels that differ between the last list drawn and `list`; nullopt when all of them may.
  std::optional<SDL_Rect> changed_region(const host::DrawList& list) const;
  SDL_Rect bounds(const host::DrawItem& item) const;
  void draw_items(const host::DrawList& list);

  SDL_Renderer* renderer_;
  TextLayout layout_;  // owns the font's current glyph size
  View view_;
  // Pictures uploaded, each with the frame whose list last held it. A whole-frame draw (a screen change,
  // things appearing or going) lets go of those its list does not hold: the window keeps only the pictures
  // of what it shows, and one coming back is uploaded again (a copy, far cheaper than drawing it).
  struct Uploaded {
    std::shared_ptr<const host::Texture> source;  // keeps the key from being reused
    SDL_Texture* texture = nullptr;
    std::uint64_t used = 0;
  };
  void mark_used(const host::DrawList& list);
  void drop_unused();
  std::unordered_map<const host::Texture*, Uploaded> textures_;
  std::unordered_map<std::string, TextTexture> texts_;
  std::uint64_t frame_ = 0;
  SDL_Texture* canvas_ = nullptr;
  int canvas_w_ = 0;
  int canvas_h_ = 0;
  bool canvas_holds_list_ = false;  // the canvas shows drawn_ in drawn_view_
  host::DrawList drawn_;
  View drawn_view_;
};

}  // namespace desktop
