#include "bench/plain_mix_loop.h"

#include <string.h>

// Built with the release flags alone (-O2) and kept out of line, in a file of its own, so that the
// benchmark cannot specialise it for the counts it is called with.
namespace bench {

void plain_mix(const std::int16_t* const* clips, const float* gains, int voices, int channels,
               std::size_t offset, float* out, std::size_t frames) {
  memset(out, 0, frames * 2 * sizeof(float));
  for (int v = 0; v < voices; v++) {
    const float g = gains[v] / 32768.0f;
    if (channels == 1) {
      const std::int16_t* src = clips[v] + offset;
      for (std::size_t i = 0; i < frames; i++) {
        const float s = src[i] * g;
        out[2 * i] += s;
        out[2 * i + 1] += s;
      }
    } else {
      const std::int16_t* src = clips[v] + 2 * offset;
      for (std::size_t i = 0; i < frames; i++) {
        out[2 * i] += src[2 * i] * g;
        out[2 * i + 1] += src[2 * i + 1] * g;
      }
    }
  }
}

}  // namespace bench
