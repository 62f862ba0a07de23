#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// One command of a touch script. Scripts hold one command a line; '#' starts a comment.
struct ScriptCommand {
  enum class Kind { Language, Seed, Scene, Tap, Press, PressAt, Release, Space, Frames, Seconds };
  Kind kind = Kind::Frames;
  int line = 0;
  std::string word;  // language code, scene name, object name or tag
  float x = 0;
  float y = 0;
  int pointer = 0;
  long long count = 0;  // frames, seed
  double seconds = 0;
};

// The largest values a script may give: an hour of frames at the host's 30 frames a second, and a point well
// beyond anything on screen (the view is 10 units high).
constexpr long long kMaxFrames = 108'000;
constexpr int kMaxSeconds = 3'600;
constexpr double kMaxCoordinate = 1'000;

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; on the first bad line returns nullopt and fills `error`.
std::optional<std::vector<ScriptCommand>> parse_script(const std::string& text, ScriptError& error);

}  // namespace app

namespace app {

// A line the trace must show, written in a script as `#expect <kind> <fields>` (without the frame).
struct Expectation {
  int line = 0;
  std::string text;
};

std::vector<Expectation> parse_expectations(const std::string& script);

// The first expectation that the trace does not show in order, or nullopt when all are there.
std::optional<Expectation> first_unmet(const std::string& trace, const std::vector<Expectation>& expected);

}  // namespace app
