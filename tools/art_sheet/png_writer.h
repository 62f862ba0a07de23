#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art_sheet {

// Writes 8-bit RGBA pixels (rows top-down) as a PNG with stored (uncompressed) deflate blocks.
// Returns false when the file cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba_top_down);

// The PNG file bytes for the same pixels.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba_top_down);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

}  // namespace art_sheet
