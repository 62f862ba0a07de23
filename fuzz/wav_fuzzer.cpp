// WAV decoding: any bytes decode or fail with a message; whatever decodes is 1 or 2 channels of whole frames
// in [-1, 1), and encoding it again decodes to the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/bank/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto wav = app::decode_wav(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (!wav) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (wav->channels < 1 || wav->channels > 2 || wav->sample_rate <= 0) std::abort();
  if (wav->samples.size() % static_cast<std::size_t>(wav->channels) != 0) std::abort();
  for (const float x : wav->samples) {
    if (!(x >= -1.0F && x < 1.0F)) std::abort();
  }
  const auto bytes = app::encode_wav(wav->channels, wav->sample_rate, wav->samples);
  const auto again = app::decode_wav(bytes, "fuzz (encoded again)", error);
  if (!again || again->channels != wav->channels || again->sample_rate != wav->sample_rate ||
      again->samples != wav->samples) {
    std::abort();
  }
  return 0;
}
