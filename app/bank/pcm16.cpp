/*
 * Turns little-endian 16-bit PCM bytes into floats or 16-bit integers, on a host of either byte
 * order. Both functions size their result from the byte count and return a new vector, leaving the
 * input untouched.
 */
#include "app/bank/pcm16.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace app {

std::vector<float> pcm16_to_float(std::span<const std::uint8_t> bytes) {
  const std::size_t count = bytes.size() / 2;
  std::vector<float> out(count);
  const std::uint8_t* in = bytes.data();
  float* dst = out.data();
  // The extremes map to -1.0 for -32768 and about 0.99997 for 32767.
  constexpr float kScale = 1.0F / 32768.0F;  // a power of two: the same as dividing by 32768
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Copying also avoids reading an int16_t through a pointer that may not be aligned for it.
      std::memcpy(&value, in + 2 * i, sizeof value);  // one load, and a loop the compiler can vectorise
    } else {
      // Low byte first: 0x00 then 0x80 gives 0x8000, which becomes -32768.
      value = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8U)));
    }
    dst[i] = static_cast<float>(value) * kScale;
  }
  return out;
}

std::vector<std::int16_t> pcm16_samples(std::span<const std::uint8_t> bytes) {
  const std::size_t count = bytes.size() / 2;
  std::vector<std::int16_t> out(count);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.data(), bytes.data(), count * 2);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8U)));
    }
  }
  return out;
}

}  // namespace app
