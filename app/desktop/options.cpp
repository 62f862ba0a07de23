/*
 * Turns the command line into Options in one pass from left to right, starting from the struct's
 * defaults. The first unknown option, missing value or refused value ends the pass: the caller
 * gets nullopt with one line in `error`, and the settings read so far are dropped. An option given
 * twice keeps its last value, except --import, whose files add up in order. Paths are taken as
 * given, without a look at the disk.
 */
#include "app/desktop/options.h"

#include <charconv>
#include <string_view>

namespace desktop {

const char* const kUsage =
    "usage: starkeys [--fullscreen] [--lang ja|en] [--bank DIR] [--volume N] [--import FILE]...\n"
    "  --fullscreen   kiosk: the whole screen, no window frame, the mouse cursor hidden when idle\n"
    "                 (Ctrl+Q quits)\n"
    "  --lang ja|en   the language of the first start (default: the system language)\n"
    "  --bank DIR     the baked sound bank (default: build/bank of this build tree)\n"
    "  --volume N     cap on the loudness, 0 to 100 percent (default 100)\n"
    "  --import FILE  a MIDI file (format 0 or 1) to add as a song for this run: played on the songs\n"
    "                 screen and taught by the key lesson (\"My songs\"); may be given several times\n"
    "  --help         this text\n"
    "for measuring and tests:\n"
    "  --buffer N     audio buffer frames asked of the device (default 256; 0: SDL's default)\n"
    "  --rate HZ      sample rate asked of the device (default 48000, the bank's; clips are resampled\n"
    "                 once at start when the device runs at another)\n"
    "  --frame-locked FPS   handle input only at frame steps of FPS frames a second\n"
    "  --script FILE  drive the window with synthetic events from FILE (app/desktop/test_script.h)\n";

namespace {

// The whole text has to be the number: for "12x" the conversion stops at the x, short of the end,
// and is refused, as are an empty text, a leading space or plus sign, and a number too big for
// int. `out` is written on success alone.
bool parse_int(std::string_view text, int low, int high, int& out) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || v < low || v > high) {
    return false;
  }
  out = v;
  return true;
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Has to succeed before `value` is used, which is null after the last argument. Stepping `i`
    // here keeps the loop from reading the value as an option; whatever follows is taken, so
    // "--bank --help" names a folder "--help".
    auto need = [&]() {
      if (value == nullptr) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      ++i;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later in the line still fails the whole call.
      o.help = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--lang") {
      if (!need()) return std::nullopt;
      o.language = value;
      if (o.language != "ja" && o.language != "en") {
        error = "--lang takes ja or en, not '" + o.language + "'";
        return std::nullopt;
      }
    } else if (arg == "--bank") {
      if (!need()) return std::nullopt;
      o.bank = value;
    } else if (arg == "--volume") {
      if (!need()) return std::nullopt;
      if (!parse_int(value, 0, 100, o.volume)) {
        error = "--volume takes 0 to 100, not '" + std::string(value) + "'";
        return std::nullopt;
      }
    } else if (arg == "--buffer") {
      if (!need()) return std::nullopt;
      if (!parse_int(value, 0, 16384, o.buffer_frames)) {
        error = "--buffer takes 0 to 16384 frames, not '" + std::string(value) + "'";
        return std::nullopt;
      }
    } else if (arg == "--rate") {
      if (!need()) return std::nullopt;
      if (!parse_int(value, 8000, 192000, o.rate)) {
        error = "--rate takes 8000 to 192000 Hz, not '" + std::string(value) + "'";
        return std::nullopt;
      }
    } else if (arg == "--frame-locked") {
      if (!need()) return std::nullopt;
      // The range starts at 1, so the default 0 (no frame lock) comes from leaving the option out.
      if (!parse_int(value, 1, 240, o.frame_locked_fps)) {
        error = "--frame-locked takes 1 to 240 frames a second, not '" + std::string(value) + "'";
        return std::nullopt;
      }
    } else if (arg == "--import") {
      if (!need()) return std::nullopt;
      o.imports.emplace_back(value);
    } else if (arg == "--script") {
      if (!need()) return std::nullopt;
      o.script = value;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace desktop
