/*
 * Converts monkey events to replay lines and back. to_line and parse_event must agree on each verb
 * and on the order of its numbers, or a saved run no longer plays back. Parsing is strict: a
 * missing number, a value out of range or an extra word makes the whole line no event.
 */
#include "app/runner/monkey_event.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

// The widest float coordinate takes a sign, 39 digits, a point and three decimals, 44 characters,
// so it fits the buffer with its terminator.
std::string fixed3(double v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

// Has to stay one below kMostPointers in monkey.cpp, or a release-all would miss the highest
// pointers.
constexpr int kMaxPointer = 63;
constexpr double kLongestFrame = 3600;  // seconds; far above any gap the run makes
constexpr int kMostFrames = 100000;

}  // namespace

std::string to_line(const MonkeyEvent& e) {
  using Kind = MonkeyEvent::Kind;
  const std::string p = std::to_string(e.pointer);
  switch (e.kind) {
    case Kind::Press:
      return "press " + p + ' ' + fixed3(e.x) + ' ' + fixed3(e.y);
    case Kind::Release:
      return "release " + p;
    case Kind::ReleaseAll:
      return "release-all";
    case Kind::Settle:
      return "settle";
    case Kind::Slide:
      return "slide " + p + ' ' + fixed3(e.x) + ' ' + fixed3(e.y);
    case Kind::Space:
      return "space";
    case Kind::Frames:
      return "frames " + std::to_string(e.count) + ' ' + fixed3(e.dt);
    case Kind::Navigate:
      return "navigate " + std::to_string(e.count);
  }
  return {};
}

std::optional<MonkeyEvent> parse_event(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string verb;
  if (!(in >> verb)) {
    return std::nullopt;
  }
  using Kind = MonkeyEvent::Kind;
  MonkeyEvent e;
  bool ok = true;
  if (verb == "press" || verb == "slide") {
    e.kind = verb == "press" ? Kind::Press : Kind::Slide;
    ok = static_cast<bool>(in >> e.pointer >> e.x >> e.y) && std::isfinite(e.x) && std::isfinite(e.y);
  } else if (verb == "release") {
    e.kind = Kind::Release;
    ok = static_cast<bool>(in >> e.pointer);
  } else if (verb == "release-all") {
    e.kind = Kind::ReleaseAll;
  } else if (verb == "settle") {
    e.kind = Kind::Settle;
  } else if (verb == "space") {
    e.kind = Kind::Space;
  } else if (verb == "frames") {
    e.kind = Kind::Frames;
    // Zero frames are allowed, but a frame must last longer than zero seconds.
    ok = static_cast<bool>(in >> e.count >> e.dt) && e.count >= 0 && e.count <= kMostFrames && e.dt > 0 &&
         e.dt <= kLongestFrame;
  } else if (verb == "navigate") {
    e.kind = Kind::Navigate;
    // Needs no upper limit because the run wraps the number to its handler table.
    ok = static_cast<bool>(in >> e.count) && e.count >= 0;
  } else {
    return std::nullopt;
  }
  std::string rest;
  // Verbs without a pointer keep the default 0 and pass the range test. "release 3 4" fails
  // because a word is left over.
  if (!ok || e.pointer < 0 || e.pointer > kMaxPointer || (in >> rest)) {
    return std::nullopt;
  }
  return e;
}

}  // namespace app
