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

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; on the first bad line returns nullopt and fills `error`.
std::optional<std::vector<ScriptCommand>> parse_script(const std::string& text, ScriptError& error);

}  // namespace app
