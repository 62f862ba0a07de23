/*
 * Turns manifest text into a list of checked entries, one pass from top to bottom. Each line is
 * cut off the front of the text, split at tabs, and its counts, path and name are tested before
 * the entry is kept. The pieces are views into the caller's text until they are copied into the
 * entry, so the result does not depend on that text afterwards.
 */
#include "app/bank/manifest.h"

#include <charconv>
#include <functional>
#include <set>
#include <system_error>
#include <utility>

namespace app {
namespace {

// Empty fields are kept: "a<TAB><TAB>b" gives three, the middle one empty. The caller relies on
// this to count fields exactly, as n tabs give n + 1 fields.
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

// The whole text must be digits: "12x" stops before the end, and "-1", " 1" or a number too large
// for size_t fails in from_chars. Zero is accepted.
bool parse_count(std::string_view text, std::size_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// A manifest path is '/'-separated parts, none of them empty, "." or "..", and not absolute.
bool is_plain_relative_path(std::string_view path) {
  // System calls end a path at the first NUL, so the file opened would differ from the path
  // checked here.
  if (path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // A leading '/' makes the first part empty, which is how absolute paths are refused; "a//b"
    // and "a/" fail in the same way.
    if (part.empty() || part == "." || part == "..") {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    start = slash + 1;
  }
}

}  // namespace

std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text, const std::string& what,
                                                         std::string& error) {
  std::vector<ManifestEntry> entries;
  std::set<std::string, std::less<>> names;
  int line_no = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A last line without a newline consumes all that is left, which ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++line_no;
    // Done before the blank test, so that a line holding only a CR counts as blank.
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
    if (!is_plain_relative_path(fields[1])) {
      error = where + ": path '" + std::string(fields[1]) +
              "' must stay inside the bank folder (relative, no '..', '.' or empty parts)";
      return std::nullopt;
    }
    entry.name = fields[0];
    entry.path = fields[1];
    if (!names.insert(entry.name).second) {
      error = where + ": clip '" + entry.name + "' listed twice";
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace app
