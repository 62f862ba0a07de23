// Touch scripts: any text parses or fails with a line number inside the text; whatever parses stays within
// the limits the session relies on (durations it can turn into a frame count, counts it can step through).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  app::ScriptError error;
  const auto commands = app::parse_script(text, error);
  if (!commands) {
    if (error.line < 1 || error.line > lines || error.message.empty()) std::abort();
  } else {
    for (const app::ScriptCommand& c : *commands) {
      if (c.line < 1 || c.line > lines) std::abort();
      if (c.kind == app::ScriptCommand::Kind::Frames && (c.count < 0 || c.count > app::kMaxFrames))
        std::abort();
      if (c.kind == app::ScriptCommand::Kind::Seconds && !(c.seconds >= 0 && c.seconds <= app::kMaxSeconds)) {
        std::abort();
      }
      if (c.kind == app::ScriptCommand::Kind::PressAt && !(std::isfinite(c.x) && std::isfinite(c.y)))
        std::abort();
      if (c.pointer < 0) std::abort();
    }
  }
  const auto expected = app::parse_expectations(text);
  // A script's own text shows every one of its expectations only by chance; this runs the matcher on it.
  (void)app::first_unmet(text, expected);
  return 0;
}
