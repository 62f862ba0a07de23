/*
 * Fits a text into its rectangle using glyph widths from the font, and caches the result. On a
 * cache miss, lay_out gives fit_text a callback that measures lines through width. Measuring goes
 * through use_size because the font holds one size at a time, which size_ mirrors.
 */
#include "app/desktop/text_layout.h"

#include <algorithm>
#include <cmath>

#include "host/text_fit.h"

namespace desktop {
namespace {

constexpr std::size_t kMaxLayouts = 512;

}  // namespace

int pixel_size_of(float size, float pixels_per_unit) {
  return std::clamp(static_cast<int>(std::lround(size * pixels_per_unit)), 1, 1000);
}

void TextLayout::use_size(int pixel_size) {
  // Resizing the same font elsewhere would leave size_ stale, and a needed change would be skipped
  // here.
  if (size_ != pixel_size) {
    TTF_SetFontSize(font_, pixel_size);
    size_ = pixel_size;
  }
}

int TextLayout::width(std::string_view line, int pixel_size) {
  use_size(pixel_size);
  int w = 0;
  const std::string text(line);
  if (TTF_SizeUTF8(font_, text.c_str(), &w, nullptr) != 0) {
    return 0;
  }
  return w;
}

const LaidOutText& TextLayout::lay_out(const host::DrawItem& item, float pixels_per_unit) {
  // The text comes last, so a '|' inside it cannot shift the numeric fields.
  std::string key = std::to_string(item.size.x) + '|' + std::to_string(item.size.y) + '|' +
                    std::to_string(item.font_size) + '|' + std::to_string(pixels_per_unit) + '|' + item.text;
  const auto it = laid_out_.find(key);
  if (it != laid_out_.end()) {
    return it->second;
  }
  if (laid_out_.size() >= kMaxLayouts) {
    // This destroys the stored layouts, so references returned by earlier calls dangle.
    laid_out_.clear();
  }
  // Measured at the designed size's glyphs, in local units.
  const int designed = pixel_size_of(item.font_size, pixels_per_unit);
  // With font_size 20 at 1.5 pixels per unit, designed is 30 and a 90 pixel line measures 60
  // units.
  const float to_local = item.font_size / static_cast<float>(designed);
  host::FittedText fit = host::fit_text(
      item.text, item.size.x, item.size.y, item.font_size,
      [&](std::string_view line) { return static_cast<float>(width(line, designed)) * to_local; });
  LaidOutText out{std::move(fit.lines), fit.size, pixel_size_of(fit.size, pixels_per_unit)};
  return laid_out_.emplace(std::move(key), std::move(out)).first->second;
}

}  // namespace desktop
