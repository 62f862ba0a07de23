/*
 * Builds a whole PNG in memory and writes it out in one go: rows with their filter bytes are
 * compressed by zlib, then wrapped into header, data and end chunks.
 */
#include "app/desktop/png_file.h"

#include <zlib.h>

#include <fstream>

namespace desktop {
namespace {

// Most significant byte first, as PNG requires: 1280 (0x500) becomes 00 00 05 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

// The length counts the data alone, while the checksum covers type and data, hence `start` is
// taken after the length is written.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error) {
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  // Also refuses the empty buffer that a failed pixel read leaves. A negative width makes `row`
  // meaningless, but it is rejected before `row` is used for anything else.
  if (width <= 0 || height <= 0 || rgb.size() != row * static_cast<std::size_t>(height)) {
    error = path.string() + ": no pixels to write";
    return false;
  }
  // Each row starts with its filter byte (0: none).
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto* begin = rgb.data() + row * static_cast<std::size_t>(y);
    raw.insert(raw.end(), begin, begin + row);
  }
  // The bound is the worst case; compress2 replaces it with the real size, to which the buffer is
  // then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    error = path.string() + ": compression failed";
    return false;
  }
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});

  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // One check covers a file that did not open and a write that failed.
  if (!file) {
    error = path.string() + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace desktop
