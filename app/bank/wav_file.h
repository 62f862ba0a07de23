#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// A decoded 16-bit PCM WAV file. Samples are interleaved floats, the 16-bit value divided by 32768.
struct WavData {
  int channels = 0;
  int sample_rate = 0;
  std::vector<float> samples;

  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
};

// The same file's samples as they are stored: interleaved 16-bit values (half the memory of floats).
struct WavPcm16 {
  int channels = 0;
  int sample_rate = 0;
  std::vector<std::int16_t> pcm;

  std::size_t frames() const { return channels > 0 ? pcm.size() / static_cast<std::size_t>(channels) : 0; }
};

// Writes interleaved float samples as 16-bit PCM (values outside [-1, 1] are clamped).
// Returns false and sets `error` (naming the file) when the file cannot be written.
bool write_wav(const std::filesystem::path& path, int channels, int sample_rate,
               std::span<const float> samples, std::string& error);

// Encodes the same bytes that write_wav writes.
std::vector<std::uint8_t> encode_wav(int channels, int sample_rate, std::span<const float> samples);

// Reads a 16-bit PCM WAV file with 1 or 2 channels. Anything else (another encoding, a truncated or
// malformed file) yields nullopt with `error` naming the file and the fault.
std::optional<WavData> read_wav(const std::filesystem::path& path, std::string& error);

// Reads a whole regular file into `bytes`. A folder, a device, a missing or unreadable file, one larger
// than `max_bytes` (refused before anything is allocated), or one that changes size while it is read
// yields false with `error` naming the file.
bool read_regular_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                       std::string& error,
                       std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

// Reads a 16-bit PCM WAV file as decode_wav_pcm16 decodes its bytes (the same checks as read_regular_file,
// the same faults), in one buffer the size of the file: the samples are moved to its front rather than
// copied out of a second one, so a long clip costs its size once while it is read.
std::optional<WavPcm16> read_wav_pcm16(const std::filesystem::path& path, std::string& error,
                                       std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

// Decodes WAV bytes already in memory (no file access); `what` names the source in error messages.
std::optional<WavData> decode_wav(std::span<const std::uint8_t> bytes, const std::string& what,
                                  std::string& error);
// The same, keeping the 16-bit samples as they are.
std::optional<WavPcm16> decode_wav_pcm16(std::span<const std::uint8_t> bytes, const std::string& what,
                                         std::string& error);

}  // namespace app
