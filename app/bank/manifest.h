#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One clip line of the bank's manifest.tsv: `name<TAB>relative path<TAB>channels<TAB>frames`.
struct ManifestEntry {
  int line = 0;
  std::string name;
  std::string path;  // relative to the bank folder, '/'-separated, no "." or ".." parts
  std::size_t channels = 0;
  std::size_t frames = 0;
};

// Parses manifest text already in memory (no file access; blank lines and lines starting with '#' are
// skipped, a trailing CR is dropped). A path that is absolute or has an empty, "." or ".." part is refused.
// On the first bad line or a name listed twice returns nullopt with `error` as "WHAT:LINE: why".
std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text, const std::string& what,
                                                         std::string& error);

}  // namespace app
