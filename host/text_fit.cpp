/*
 * Fits text into a box, trying the gentlest change first. The lines as given are shrunk to fit,
 * and a single line that had to shrink is also tried as two. If the scale still falls below the
 * readable one, the text is wrapped afresh at that readable scale and cut with an ellipsis where
 * the height runs out. Widths are measured at the designed size, so a smaller scale becomes a
 * wider limit.
 */
#include "host/text_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {
namespace {

// Never returns an empty list: empty text gives one empty line, and a trailing newline adds a last
// empty one. fit_lines relies on this when it divides by the height of the lines.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t nl = text.find('\n');
    lines.emplace_back(text.substr(0, nl));
    if (nl == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(nl + 1);
  }
}

FittedText fit_lines(std::vector<std::string> lines, float width, float height, float font_size,
                     const MeasureLine& measure) {
  float widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, measure(line));
  }
  const float tall = static_cast<float>(lines.size()) * kTextLinePitch * font_size;
  // The tightest limit wins and text is never enlarged: 100 of usable width for a 200-wide line
  // and 30 of height for 40 give min(1, 0.5, 0.75) = 0.5. The 1e-3 floor keeps blank text from
  // dividing by zero.
  const float scale = std::min({1.0F, width * kTextSideRoom / std::max(widest, 1e-3F), height / tall});
  return {std::move(lines), scale, 0};
}

// The end of the UTF-8 character that starts at `i`.
std::size_t next_char(std::string_view s, std::size_t i) {
  for (++i; i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0U) == 0x80U; ++i) {
  }
  return i;
}

// `text` greedily wrapped at its spaces into lines no wider than `limit` (at the designed size), a word too
// wide for a line broken between its characters (Japanese has no spaces).
std::vector<std::string> wrap_greedily(std::string_view text, float limit, const MeasureLine& measure) {
  const auto fits = [&](const std::string& line) { return measure(line) <= limit; };
  std::vector<std::string> lines;
  for (const std::string& paragraph : split_lines(text)) {
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
      const std::string word = paragraph.substr(at, end - at);
      at = end + 1;
      if (word.empty()) {
        continue;
      }
      std::string longer = line;
      if (!longer.empty()) {
        longer += ' ';
      }
      longer += word;
      if (fits(longer)) {
        line = std::move(longer);
        continue;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
      }
      for (std::size_t c = 0; c < word.size();) {
        const std::size_t next = next_char(word, c);
        std::string longer = line + word.substr(c, next - c);
        // A character wider than the limit still gets a line of its own; without the empty check a
        // blank line would go ahead of it.
        if (!line.empty() && !fits(longer)) {
          lines.push_back(std::move(line));
          longer = word.substr(c, next - c);
        }
        line = std::move(longer);
        c = next;
      }
    }
    // Pushed even when empty, which keeps the blank lines of the text.
    lines.push_back(std::move(line));
  }
  return lines;
}

// The text at `scale` of its designed size in as many lines as `height` holds; the last line that fits ends
// with an ellipsis when more was left.
FittedText wrap_and_cut(std::string_view text, float width, float height, float font_size, float scale,
                        const MeasureLine& measure) {
  const float limit = width * kTextSideRoom / scale;
  std::vector<std::string> lines = wrap_greedily(text, limit, measure);
  // At least one line is kept even in a box too low for it, so back() below has a line to work on.
  const auto room =
      static_cast<std::size_t>(std::max(1.0F, std::floor(height / (kTextLinePitch * font_size * scale))));
  FittedText fit{std::move(lines), scale, 0};
  if (fit.lines.size() > room) {
    fit.lines.resize(room);
    std::string& last = fit.lines.back();
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
    while (!last.empty() && measure(last + std::string(kEllipsis)) > limit) {
      // Walks from the front to find where the last character starts, so a multi-byte one is
      // removed whole.
      std::size_t start = 0;
      for (std::size_t c = 0; c < last.size(); c = next_char(last, c)) {
        start = c;
      }
      last.erase(start);
    }
    while (!last.empty() && last.back() == ' ') {
      last.pop_back();
    }
    last += kEllipsis;
    fit.cut = true;
  }
  return fit;
}

}  // namespace

FittedText fit_text(std::string_view text, float width, float height, float font_size,
                    const MeasureLine& measure) {
  FittedText best = fit_lines(split_lines(text), width, height, font_size, measure);
  if (best.scale < 1 && best.lines.size() == 1) {
    // Two lines, broken at the space that leaves the wider half narrowest.
    const std::string line = best.lines.front();
    FittedText two;
    bool found = false;
    float narrowest = 0;
    for (std::size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1)) {
      const std::string left = line.substr(0, at);
      const std::size_t from = line.find_first_not_of(' ', at);
      const std::string right = from == std::string::npos ? std::string() : line.substr(from);
      const float wider = std::max(measure(left), measure(right));
      if (!found || wider < narrowest) {
        found = true;
        narrowest = wider;
        two = fit_lines({left, right}, width, height, font_size, measure);
      }
    }
    // Two lines are taller, so they can lose: halves that fit the width but stand 40 tall in a
    // height of 15 scale to 0.375, worse than one line at 0.5.
    if (found && two.scale > best.scale) {
      best = std::move(two);
    }
  }
  // A font designed at twice kMinTextSize may shrink to 0.5; one already at or below it gets 1, so
  // it is wrapped and cut instead of shrunk.
  const float readable = std::min(1.0F, kMinTextSize / font_size);
  if (best.scale < readable) {
    best = wrap_and_cut(text, width, height, font_size, readable, measure);
  }
  best.size = font_size * std::max(best.scale, readable);
  return best;
}

}  // namespace host
