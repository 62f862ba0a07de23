/*
 * Converts between WAV bytes and samples, and reads files under strict size checks. Every decoder
 * goes through parse_wav, which validates the chunks and hands back a view of the sample bytes, so
 * all of them accept the same files and report the same faults. Both file readers go through
 * read_regular, which checks the file before letting its caller allocate a buffer. The view points
 * into the caller's bytes, so those must outlive its use.
 */
#include "app/bank/wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/bank/pcm16.h"

namespace app {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr int kBitsPerSample = 16;

// Writes little-endian fields into a buffer sized up front (growing it piecemeal trips a false warning of
// g++ 12 at -O2).
struct ByteWriter {
  // Written by index without growing, so the vector must already have room for every field.
  std::vector<std::uint8_t>& out;
  std::size_t at = 0;

  void u16(std::uint32_t v) {
    out[at++] = static_cast<std::uint8_t>(v & 0xFFU);
    out[at++] = static_cast<std::uint8_t>((v >> 8U) & 0xFFU);
  }
  // Low half first: 0x00010002 is stored as 02 00 01 00.
  void u32(std::uint32_t v) {
    u16(v & 0xFFFFU);
    u16(v >> 16U);
  }
  // The array type admits exactly four letters and the terminator, which is not written.
  void tag(const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
  }
};

// No bounds check here or in the two helpers below: the caller must know that the bytes from `at`
// are present.
std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8U));
}

std::uint32_t get_u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(get_u16(b, at)) | (static_cast<std::uint32_t>(get_u16(b, at + 2)) << 16U);
}

bool tag_is(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

std::int16_t to_pcm16(float x) {
  const float scaled = std::round(x * 32768.0F);
  // Clamped while still a float, because converting an out-of-range float to an integer is
  // undefined. So 0.5 gives 16384, while 1.0 scales to 32768 and is held at 32767.
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

// Sets the message and returns the empty result together, so parse_wav can leave with one
// statement.
std::optional<WavData> fail(std::string& error, const std::string& what, const std::string& why) {
  error = what + ": " + why;
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> encode_wav(int channels, int sample_rate, std::span<const float> samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto block_align = static_cast<std::uint32_t>(channels * (kBitsPerSample / 8));
  // The header takes 44 bytes: 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data chunk's
  // own header. Four samples make 52 bytes in all.
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(data_bytes));
  ByteWriter w{out};
  w.tag("RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 rather than 44.
  w.u32(36 + data_bytes);
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(16);
  w.u16(kFormatPcm);
  w.u16(static_cast<std::uint32_t>(channels));
  w.u32(static_cast<std::uint32_t>(sample_rate));
  // Bytes per second: 48000 Hz stereo has 4-byte frames and gives 192000.
  w.u32(static_cast<std::uint32_t>(sample_rate) * block_align);
  w.u16(block_align);
  w.u16(kBitsPerSample);
  w.tag("data");
  w.u32(data_bytes);
  for (float x : samples) {
    w.u16(static_cast<std::uint16_t>(to_pcm16(x)));
  }
  return out;
}

bool write_wav(const std::filesystem::path& path, int channels, int sample_rate,
               std::span<const float> samples, std::string& error) {
  // Refuses a sample count that would leave a partial frame, which parse_wav would reject on
  // reading back.
  if (channels < 1 || channels > 2 || samples.size() % static_cast<std::size_t>(channels) != 0) {
    error = path.string() + ": cannot write " + std::to_string(samples.size()) + " samples as " +
            std::to_string(channels) + " channels";
    return false;
  }
  const std::vector<std::uint8_t> bytes = encode_wav(channels, sample_rate, samples);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, so that a failure while flushing the last bytes is seen too. An
  // earlier failure to open or write leaves the stream failed as well, so one test covers all
  // three.
  file.close();
  if (!file) {
    error = path.string() + ": cannot write file";
    return false;
  }
  return true;
}

namespace {

// The format and the data chunk of WAV bytes; `wav.samples` is left empty.
std::optional<WavData> parse_wav(std::span<const std::uint8_t> bytes, const std::string& what,
                                 std::string& error, std::span<const std::uint8_t>& data) {
  // Twelve bytes hold both tags and the size between them. That size is not consulted; the walk is
  // bounded by the bytes actually present.
  if (bytes.size() < 12 || !tag_is(bytes, 0, "RIFF") || !tag_is(bytes, 8, "WAVE")) {
    return fail(error, what, "not a RIFF/WAVE file");
  }
  bool have_fmt = false;
  WavData wav;
  std::size_t at = 12;
  // Each chunk starts with a 4-byte tag and a 4-byte size. Fewer than 8 bytes left over at the end
  // cannot hold a chunk and end the walk.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = get_u32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Compared by subtraction, which cannot wrap because the loop condition keeps `body` within
    // the bytes. Past this check the whole chunk is readable.
    if (size > bytes.size() - body) {
      return fail(error, what,
                  "truncated chunk (" + std::to_string(size) + " bytes declared, " +
                      std::to_string(bytes.size() - body) + " present)");
    }
    if (tag_is(bytes, at, "fmt ")) {
      // The fields read below end at byte 16 of the body; a longer chunk is accepted and its extra
      // bytes ignored.
      if (size < 16) {
        return fail(error, what, "fmt chunk too short");
      }
      const std::uint16_t format = get_u16(bytes, body);
      const std::uint16_t channels = get_u16(bytes, body + 2);
      const std::uint32_t rate = get_u32(bytes, body + 4);
      const std::uint16_t block_align = get_u16(bytes, body + 12);
      const std::uint16_t bits = get_u16(bytes, body + 14);
      if (format != kFormatPcm || bits != kBitsPerSample) {
        return fail(
            error, what,
            "not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
      }
      if (channels < 1 || channels > 2) {
        return fail(error, what, std::to_string(channels) + " channels (1 or 2 supported)");
      }
      if (block_align != channels * 2) {
        return fail(error, what,
                    "block size " + std::to_string(block_align) + " does not match the channels");
      }
      // The upper bound also keeps the conversion to int in range.
      if (rate == 0 || rate > 1'000'000) {
        return fail(error, what, "bad sample rate " + std::to_string(rate));
      }
      wav.channels = channels;
      wav.sample_rate = static_cast<int>(rate);
      have_fmt = true;
    } else if (tag_is(bytes, at, "data")) {
      // The frame size checked below comes from the channels in fmt, so fmt has to come first.
      if (!have_fmt) {
        return fail(error, what, "data chunk before fmt chunk");
      }
      const auto block = static_cast<std::size_t>(wav.channels) * 2;
      if (size % block != 0) {
        return fail(error, what, "data is not a whole number of frames");
      }
      data = bytes.subspan(body, size);
      // The first data chunk ends the walk; whatever follows it is not examined.
      return wav;
    }
    // Unknown chunks are skipped here as well. A 5-byte chunk with its body at 44 puts the next
    // header at 50, not 49.
    at = body + size + (size & 1U);  // chunks are padded to an even size
  }
  return fail(error, what, have_fmt ? "no data chunk" : "no fmt chunk");
}

}  // namespace

std::optional<WavData> decode_wav(std::span<const std::uint8_t> bytes, const std::string& what,
                                  std::string& error) {
  std::span<const std::uint8_t> data;
  std::optional<WavData> wav = parse_wav(bytes, what, error, data);
  if (wav) {
    wav->samples = pcm16_to_float(data);
  }
  return wav;
}

std::optional<WavPcm16> decode_wav_pcm16(std::span<const std::uint8_t> bytes, const std::string& what,
                                         std::string& error) {
  std::span<const std::uint8_t> data;
  // Only the channels and rate are taken from this result; the samples come from `data`, without
  // passing through floats.
  const std::optional<WavData> format = parse_wav(bytes, what, error, data);
  if (!format) {
    return std::nullopt;
  }
  WavPcm16 wav;
  wav.channels = format->channels;
  wav.sample_rate = format->sample_rate;
  wav.pcm = pcm16_samples(data);
  return wav;
}

std::optional<WavData> read_wav(const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!read_regular_file(path, bytes, error)) {
    return std::nullopt;
  }
  return decode_wav(bytes, path.string(), error);
}

namespace {

// The checks of read_regular_file around one read of the whole file into `place(size)`.
template <typename Place>
bool read_regular(const std::filesystem::path& path, std::string& error, std::uintmax_t max_bytes,
                  Place&& place) {
  // Only a regular file has a size to trust: a folder, a device (/dev/zero) or a pipe is refused before any
  // read, and the buffer is sized from the file, never from what its contents declare.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = path.string() + ": cannot open file (" + (ec ? ec.message() : "no such file") + ")";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path.string() + ": not a regular file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = path.string() + ": cannot read its size (" + ec.message() + ")";
    return false;
  }
  if (size > max_bytes) {
    error = path.string() + ": " + std::to_string(size) + " bytes, more than the " +
            std::to_string(max_bytes) + " allowed";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path.string() + ": cannot open file";
    return false;
  }
  char* to = place(static_cast<std::size_t>(size));
  file.read(to, static_cast<std::streamsize>(size));
  // A short count means the file shrank after its size was taken; a byte still waiting after a
  // full read means it grew.
  if (static_cast<std::uintmax_t>(file.gcount()) != size ||
      file.peek() != std::ifstream::traits_type::eof()) {
    error = path.string() + ": changed size while being read";
    return false;
  }
  return true;
}

}  // namespace

bool read_regular_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                       std::string& error, std::uintmax_t max_bytes) {
  return read_regular(path, error, max_bytes, [&](std::size_t size) {
    // Replaces the old contents but can reuse the vector's capacity, which is what makes one
    // buffer worth passing for many files.
    bytes.assign(size, 0);
    return reinterpret_cast<char*>(bytes.data());
  });
}

std::optional<WavPcm16> read_wav_pcm16(const std::filesystem::path& path, std::string& error,
                                       std::uintmax_t max_bytes) {
  std::vector<std::int16_t> buffer;
  std::size_t size = 0;
  if (!read_regular(path, error, max_bytes, [&](std::size_t n) {
        size = n;
        // Rounded up to whole 16-bit values: a 45-byte file gets 23 of them, 46 bytes of room.
        // `size` keeps the true length, so the padding byte is never parsed as file content.
        buffer.assign((n + 1) / 2, 0);
        return reinterpret_cast<char*>(buffer.data());
      })) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(buffer.data()), size);
  std::span<const std::uint8_t> data;
  const std::optional<WavData> format = parse_wav(bytes, path.string(), error, data);
  if (!format) {
    return std::nullopt;
  }
  // The samples move to the front of the same buffer: each is read before anything is written over it, as
  // the data chunk starts after the headers.
  const std::size_t count = data.size() / 2;
  const std::uint8_t* from = data.data();
  if constexpr (std::endian::native == std::endian::little) {
    // Source and target can overlap, so memcpy would not do: 1000 data bytes after a 44-byte
    // header move from 44..1043 to 0..999.
    std::memmove(buffer.data(), from, count * 2);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      buffer[i] =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(from[2 * i] | (from[2 * i + 1] << 8U)));
    }
  }
  // Drops the leftover tail, since frames() counts from the vector's size. From the move above
  // onwards, `data` no longer views the original bytes and must not be read.
  buffer.resize(count);
  WavPcm16 wav;
  wav.channels = format->channels;
  wav.sample_rate = format->sample_rate;
  wav.pcm = std::move(buffer);
  return wav;
}

}  // namespace app
