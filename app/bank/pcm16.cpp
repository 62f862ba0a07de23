#include "app/bank/pcm16.h"

#include <cstddef>

namespace app {

std::vector<float> pcm16_to_float(std::span<const std::uint8_t> bytes) {
  const std::size_t count = bytes.size() / 2;
  std::vector<float> out(count);
  const std::uint8_t* in = bytes.data();
  float* dst = out.data();
  for (std::size_t i = 0; i < count; ++i) {
    const auto value =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8U)));
    dst[i] = static_cast<float>(value) / 32768.0F;
  }
  return out;
}

}  // namespace app
