#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class SystemLanguage {
  Unknown,
  English,
  Japanese,
  Chinese,
  French,
  Korean,
  Russian,
  Spanish,
  German,
  Other
};

// "ja", "ja-JP", "en_US", "fr" ... to a language; unknown codes give Other, an empty one Unknown.
SystemLanguage parse_language(std::string_view code);

// A small deterministic generator, identical on every compiler (std distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  // Uniform integer in [min, max_exclusive); min when the range is empty.
  int range(int min, int max_exclusive);
  // A bijective scramble of 64 bits, for deriving independent seeds from one.
  static std::uint64_t mix(std::uint64_t z);

 private:
  std::uint64_t next();
  std::uint64_t state_ = 0;
};

// What the device tells the program, set by the front end or a test.
struct Device {
  SystemLanguage system_language = SystemLanguage::English;
  Random random;
  // Log lines are for people; no behaviour depends on them.
  std::function<void(std::string_view)> log_sink;

  void log(std::string_view line) const {
    if (log_sink) {
      log_sink(line);
    }
  }
};

}  // namespace host
