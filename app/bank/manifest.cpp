#include "app/bank/manifest.h"

#include <charconv>
#include <set>

namespace app {

namespace {

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) {
      return fields;
    }
    start = tab + 1;
  }
}

bool parse_count(std::string_view text, std::size_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text, const std::string& what,
                                                         std::string& error) {
  std::vector<ManifestEntry> entries;
  std::set<std::string_view> names;
  int line_no = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    std::string_view line =
        text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::string where = what + ":" + std::to_string(line_no);
    const std::vector<std::string_view> fields = split_tabs(line);
    ManifestEntry entry;
    entry.line = line_no;
    if (fields.size() != 4 || fields[0].empty() || fields[1].empty() ||
        !parse_count(fields[2], entry.channels) || !parse_count(fields[3], entry.frames)) {
      error = where + ": expected name<TAB>path<TAB>channels<TAB>frames";
      return std::nullopt;
    }
    if (!names.insert(fields[0]).second) {
      error = where + ": clip '" + std::string(fields[0]) + "' listed twice";
      return std::nullopt;
    }
    entry.name = fields[0];
    entry.path = fields[1];
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace app
