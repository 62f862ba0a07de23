#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// One step of a monkey run, as the run makes it and as a replay file states it (one a line):
//   press P X Y    a press of pointer P at the world point (X, Y), which may lie outside the view
//   release P      the pointer lifts
//   release-all    every pointer lifts; the run then checks that nothing is left stuck
//   settle         every pointer lifts, then kSettleFrames frames pass with no input; the run checks as
//                  after release-all, and that every effect is gone
//   slide P X Y    pointer P moves to (X, Y) and releases what it pressed if it slid off it
//   space          the Space key
//   frames N DT    N frames of DT seconds each
//   navigate I     navigation handler I of whichever navigator the scene carries (modulo their count)
// Coordinates and durations are written with three decimals and generated on that grid, so a replay
// reads back exactly the numbers the run used.
struct MonkeyEvent {
  enum class Kind { Press, Release, ReleaseAll, Settle, Slide, Space, Frames, Navigate };
  Kind kind = Kind::Frames;
  int pointer = 0;
  float x = 0;
  float y = 0;
  int count = 1;  // frames, or the navigation handler
  double dt = 0;
};

std::string to_line(const MonkeyEvent& event);
// Nullopt for a line that states no event.
std::optional<MonkeyEvent> parse_event(std::string_view line);

}  // namespace app
