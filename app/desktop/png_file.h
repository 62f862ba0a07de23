#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// Writes 8-bit RGB rows (top-down) as a PNG file; false with `error` set when it cannot.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error);

}  // namespace desktop
