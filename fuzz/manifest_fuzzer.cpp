// The bank's manifest: any text parses or fails naming a line inside it; whatever parses has one entry per
// clip line, each with a name and a path free of tabs and line breaks, no name twice, lines in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/bank/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto entries = app::parse_manifest(text, "fuzz", error);
  if (!entries) {
    if (error.rfind("fuzz:", 0) != 0) std::abort();
    return 0;
  }
  std::set<std::string> names;
  int last_line = 0;
  for (const app::ManifestEntry& e : *entries) {
    if (e.name.empty() || e.path.empty() || e.line <= last_line) std::abort();
    for (const std::string* field : {&e.name, &e.path}) {
      if (field->find_first_of("\t\n") != std::string::npos) std::abort();
    }
    if (!names.insert(e.name).second) std::abort();
    last_line = e.line;
  }
  return 0;
}
