/*
 * Turns touch-script text into checked commands, and compares a trace with what the script
 * expects. parse_script splits each line into words, picks the command by the first word and
 * checks its arguments with the small readers above it, stopping at the first bad line.
 * parse_expectations reads the same text separately for its #expect lines, which the command
 * parser skips as comments. first_unmet then looks for those texts, in order, in a trace.
 */
#include "app/runner/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/device.h"

namespace app {

namespace {

// Cuts at the first '#' even inside a word, so "tap A#1" gives "tap" and "A". A blank or
// comment-only line gives no words, and a trailing carriage return goes as whitespace.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  while (in >> w) {
    words.push_back(w);
  }
  return words;
}

// The whole word must be a number that fits T: "12x" fails because reading stops before the end,
// and an overflowing or empty word fails through the error code.
template <class T>
bool number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc{} && result.ptr == end;
}

// Plain decimals only ("12", "-0.5", ".25"): no exponent, hex, infinity or NaN, which strtod would take
// and which would turn a duration into an endless run or an out-of-range frame count.
bool decimal_number(const std::string& text, bool allow_sign, double& out) {
  std::size_t i = allow_sign && !text.empty() && text[0] == '-' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      digits = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Refuses "", "-" and ".", which pass the loop without a single digit.
  if (!digits) {
    return false;
  }
  out = std::strtod(text.c_str(), nullptr);
  return true;
}

bool coordinate(const std::string& text, float& out) {
  double value = 0;
  // The range is checked on the double, before narrowing; a digit string too long for a double
  // becomes infinity and is refused here too.
  if (!decimal_number(text, true, value) || std::fabs(value) > kMaxCoordinate) {
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

// Reads an optional trailing "as N" into pointer; returns false on a malformed tail.
bool pointer_tail(const std::vector<std::string>& w, std::size_t from, int& pointer) {
  // Callers make sure that w has at least `from` words. Without a tail the pointer keeps its
  // default, 0.
  if (w.size() == from) {
    return true;
  }
  return w.size() == from + 2 && w[from] == "as" && number(w[from + 1], pointer) && pointer >= 0;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parse_script(const std::string& text, ScriptError& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string line;
  int number_of_line = 0;
  auto fail = [&](const std::string& message) {
    error = {number_of_line, message};
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number_of_line;
    const std::vector<std::string> w = words_of(line);
    if (w.empty()) {
      continue;
    }
    ScriptCommand c;
    c.line = number_of_line;
    const std::string& verb = w[0];
    if (verb == "language" || verb == "scene") {
      if (w.size() != 2) {
        return fail(verb + " takes one word");
      }
      c.kind = verb == "language" ? ScriptCommand::Kind::Language : ScriptCommand::Kind::Scene;
      c.word = w[1];
      const host::SystemLanguage language = host::parse_language(c.word);
      if (verb == "language" &&
          (language == host::SystemLanguage::Unknown || language == host::SystemLanguage::Other)) {
        return fail("language takes a language code (ja, en, zh, fr, ko, ru, es, de), not '" + c.word + "'");
      }
    } else if (verb == "seed") {
      if (w.size() != 2 || !number(w[1], c.count)) {
        return fail("seed takes one integer");
      }
      c.kind = ScriptCommand::Kind::Seed;
    } else if (verb == "tap" || verb == "press") {
      if (w.size() < 2) {
        return fail(verb + " needs an object name or tag, or a world point");
      }
      float x = 0;
      float y = 0;
      // Two coordinates make it a point, anything else a name: "press 1 2 as 3" presses (1, 2)
      // with pointer 3, while "press 5 as 1" presses the object called 5, since "as" is no
      // coordinate.
      if (verb == "press" && w.size() >= 3 && coordinate(w[1], x) && coordinate(w[2], y)) {
        c.kind = ScriptCommand::Kind::PressAt;
        c.x = x;
        c.y = y;
        if (!pointer_tail(w, 3, c.pointer)) {
          return fail("expected: press X Y [as POINTER]");
        }
      } else {
        c.kind = verb == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Press;
        c.word = w[1];
        if (!pointer_tail(w, 2, c.pointer)) {
          return fail("expected: " + verb + " NAME [as POINTER]");
        }
      }
    } else if (verb == "release") {
      c.kind = ScriptCommand::Kind::Release;
      if (w.size() > 2 || (w.size() == 2 && (!number(w[1], c.pointer) || c.pointer < 0))) {
        return fail("release takes an optional pointer number");
      }
    } else if (verb == "space") {
      if (w.size() != 1) {
        return fail("space takes nothing");
      }
      c.kind = ScriptCommand::Kind::Space;
    } else if (verb == "frames") {
      // The count is read as a long long and bounded at both ends, so a negative or huge value
      // stops the parse instead of reaching a run.
      if (w.size() != 2 || !number(w[1], c.count) || c.count < 0 || c.count > kMaxFrames) {
        return fail("frames takes a count from 0 to " + std::to_string(kMaxFrames));
      }
      c.kind = ScriptCommand::Kind::Frames;
    } else if (verb == "seconds") {
      double s = 0;
      if (w.size() != 2 || !decimal_number(w[1], false, s) || s > kMaxSeconds) {
        return fail("seconds takes a decimal duration from 0 to " + std::to_string(kMaxSeconds));
      }
      c.kind = ScriptCommand::Kind::Seconds;
      c.seconds = s;
    } else {
      return fail("unknown command '" + verb + "'");
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace app

namespace app {

std::vector<Expectation> parse_expectations(const std::string& script) {
  std::vector<Expectation> out;
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    const std::size_t start = line.find_first_not_of(" \t");
    // The prefix is 8 characters with its space, and a shorter line simply compares unequal. Blank
    // and comment lines count in n, so line numbers agree with those of parse_script.
    if (start != std::string::npos && line.compare(start, 8, "#expect ") == 0) {
      std::string text = line.substr(start + 8);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.pop_back();
      }
      out.push_back({n, text});
    }
  }
  return out;
}

// Walks the trace once, moving to the next expectation at each match. Other lines may lie between
// matches, and one trace line meets at most one expectation, so the same text expected twice must
// appear twice.
std::optional<Expectation> first_unmet(const std::string& trace, const std::vector<Expectation>& expected) {
  std::istringstream in(trace);
  std::string line;
  std::size_t next = 0;
  while (next < expected.size() && std::getline(in, line)) {
    // Drop the frame number: expectations say what happens, not exactly when.
    const std::size_t space = line.find(' ');
    // "12 scene A" is compared as "scene A"; the rest must match exactly.
    const std::string body = space == std::string::npos ? line : line.substr(space + 1);
    if (body == expected[next].text) {
      ++next;
    }
  }
  if (next < expected.size()) {
    return expected[next];
  }
  return std::nullopt;
}

}  // namespace app
