#include "host/device.h"

#include <cctype>

namespace host {

SystemLanguage parse_language(std::string_view code) {
  if (code.empty()) {
    return SystemLanguage::Unknown;
  }
  std::string primary;
  for (const char c : code) {
    if (c == '-' || c == '_') {
      break;
    }
    primary.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (primary == "ja") return SystemLanguage::Japanese;
  if (primary == "en") return SystemLanguage::English;
  if (primary == "zh") return SystemLanguage::Chinese;
  if (primary == "fr") return SystemLanguage::French;
  if (primary == "ko") return SystemLanguage::Korean;
  if (primary == "ru") return SystemLanguage::Russian;
  if (primary == "es") return SystemLanguage::Spanish;
  if (primary == "de") return SystemLanguage::German;
  return SystemLanguage::Other;
}

std::uint64_t Random::mix(std::uint64_t z) {
  // The SplitMix64 finaliser.
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

// The state walks a Weyl sequence; starting it at the mixed seed puts neighbouring seeds far apart on
// it (a linear start would make seed s + 1 the stream of seed s one draw later).
void Random::reseed(std::uint64_t seed) { state_ = mix(seed + 0x632BE59BD9B4E019ULL); }

std::uint64_t Random::next() { return mix(state_ += 0x9E3779B97F4A7C15ULL); }

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) {
    return min;
  }
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t r = next();
  while (r >= limit) {
    r = next();
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

}  // namespace host
