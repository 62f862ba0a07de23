#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How a text is fitted to its rectangle, the same on every front end: the designed size when the text fits;
// else two lines, broken at the space that balances them, when that fits better; what still overflows is
// shrunk, but never below a readable size. A text too long even then (a parent's song title, an import's
// line) is wrapped at that size into as many lines as the rectangle holds, breaking between characters
// where a word is too wide, and what does not fit is cut with an ellipsis, so no text leaves its box.
// The front end measures with its own font; the rule is here.

inline constexpr float kTextLinePitch = 1.15F;  // line height, in font sizes
inline constexpr float kTextSideRoom = 0.92F;   // share of a rectangle's width that a text may use
inline constexpr float kMinTextSize = 26;       // canvas units: about 10 CSS px on a phone, 21 at 1280×800

// Width of one line drawn at the text's designed font size, in the rectangle's units.
using MeasureLine = std::function<float(std::string_view line)>;

struct FittedText {
  std::vector<std::string> lines;
  float scale = 1;  // share of the designed size at which the lines fit (1 when they fit as designed)
  float size = 0;  // the size to draw at: the fitting size, but not below kMinTextSize (or the designed size)
  bool cut = false;  // the text did not fit its rectangle even so: its last line ends with an ellipsis
};

// `width` × `height` is the rectangle, `font_size` the designed size; lines are split at '\n'.
FittedText fit_text(std::string_view text, float width, float height, float font_size,
                    const MeasureLine& measure);

}  // namespace host
