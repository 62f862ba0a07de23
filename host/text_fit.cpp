#include "host/text_fit.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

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
  const float scale = std::min({1.0F, width * kTextSideRoom / std::max(widest, 1e-3F), height / tall});
  return {std::move(lines), scale, 0};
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
    if (found && two.scale > best.scale) {
      best = std::move(two);
    }
  }
  best.size = font_size * std::max(best.scale, std::min(1.0F, kMinTextSize / font_size));
  return best;
}

}  // namespace host
