#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

// The yardstick for the mixer: the plainest loop that mixes 16-bit clips (mono or interleaved stereo), each
// with its own gain, into interleaved stereo float, as a C programmer would write it. It clears `out`, then
// adds frames [offset, offset + frames) of every clip. No fades, no scheduling, no master gain, no limiter.
void plain_mix(const std::int16_t* const* clips, const float* gains, int voices, int channels,
               std::size_t offset, float* out, std::size_t frames);

}  // namespace bench
