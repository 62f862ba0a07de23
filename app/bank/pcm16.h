#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// Little-endian 16-bit PCM bytes to floats (the value divided by 32768). An odd last byte is ignored.
// Compiled optimised in every preset: a baked bank holds tens of millions of samples, and an unoptimised
// loop took most of a debug run's start-up.
std::vector<float> pcm16_to_float(std::span<const std::uint8_t> bytes);
// The same bytes as 16-bit values.
std::vector<std::int16_t> pcm16_samples(std::span<const std::uint8_t> bytes);

}  // namespace app
