#pragma once

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/draw_list.h"

namespace desktop {

// A text as the window draws it: its lines, the size in the item's local units, and the glyph size in
// output pixels that size takes on the screen.
struct LaidOutText {
  std::vector<std::string> lines;
  float size = 0;
  int pixel_size = 1;
};

// Lays texts out in their rectangles by the fitting rule every front end shares (host/text_fit.h),
// measuring with the window's font through SDL_ttf. Keeps the font's current pixel size, which both
// measuring and rendering set; the last layouts are kept, as the same texts come back every frame.
class TextLayout {
 public:
  explicit TextLayout(TTF_Font* font) : font_(font) {}

  // `pixels_per_unit`: output pixels per local unit of the item (its transform's scale on the screen).
  const LaidOutText& lay_out(const host::DrawItem& item, float pixels_per_unit);
  // Width of a line in output pixels at a glyph size.
  int width(std::string_view line, int pixel_size);
  // Sets the font's glyph size for what comes next (measuring or rendering).
  void use_size(int pixel_size);
  TTF_Font* font() const { return font_; }

 private:
  TTF_Font* font_;
  int size_ = 0;
  std::unordered_map<std::string, LaidOutText> laid_out_;
};

// The glyph size in output pixels of a font size in local units.
int pixel_size_of(float size, float pixels_per_unit);

}  // namespace desktop
