#include "app/bank/bank_loader.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "app/bank/wav_file.h"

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

// A manifest path is '/'-separated parts, none of them empty, "." or "..", and not absolute.
bool is_plain_relative_path(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    start = slash + 1;
  }
}

bool is_inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) {
      return false;
    }
  }
  return p != path.end();
}

}  // namespace

host::ClipRef SoundBank::find(std::string_view name) const {
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text, const std::string& what,
                                                         std::string& error) {
  std::vector<ManifestEntry> entries;
  std::set<std::string, std::less<>> names;
  int line_no = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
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

std::optional<SoundBank> load_bank(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path manifest_path = dir / "manifest.tsv";
  std::vector<std::uint8_t> manifest_bytes;
  if (!read_regular_file(manifest_path, manifest_bytes, error)) {
    return std::nullopt;
  }
  const std::string what = manifest_path.string();
  const std::optional<std::vector<ManifestEntry>> entries = parse_manifest(
      std::string_view(reinterpret_cast<const char*>(manifest_bytes.data()), manifest_bytes.size()), what,
      error);
  if (!entries) {
    return std::nullopt;
  }

  std::error_code ec;
  const std::filesystem::path root = std::filesystem::canonical(dir, ec);
  if (ec) {
    error = dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  SoundBank bank;
  std::vector<std::uint8_t> buffer;
  for (const ManifestEntry& entry : *entries) {
    const std::string where = what + ":" + std::to_string(entry.line) + ": ";
    const std::filesystem::path wav_path = dir / std::filesystem::path(entry.path);
    // The text is plain and relative; a symbolic link inside the folder could still point out of it.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(wav_path, ec);
    if (ec || !is_inside(resolved, root)) {
      error = where + wav_path.string() + ": leads outside the bank folder";
      return std::nullopt;
    }
    // One buffer for every file: fresh pages for each clip's bytes cost more than converting them.
    std::optional<WavData> wav;
    if (read_regular_file(wav_path, buffer, error)) {
      wav = decode_wav(buffer, wav_path.string(), error);
    }
    if (!wav) {
      error.insert(0, where);
      return std::nullopt;
    }
    if (wav->sample_rate != host::kMixRate) {
      error = where + wav_path.string() + ": sample rate " + std::to_string(wav->sample_rate) +
              " Hz, expected " + std::to_string(host::kMixRate) + " Hz";
      return std::nullopt;
    }
    if (static_cast<std::size_t>(wav->channels) != entry.channels || wav->frames() != entry.frames) {
      error = where + wav_path.string() + ": has " + std::to_string(wav->channels) + " channels and " +
              std::to_string(wav->frames()) + " frames, the manifest says " + std::to_string(entry.channels) +
              " and " + std::to_string(entry.frames);
      return std::nullopt;
    }

    auto clip = std::make_shared<host::AudioClip>();
    clip->name = entry.name;
    clip->channels = wav->channels;
    clip->samples = std::move(wav->samples);
    bank.clips.emplace(entry.name, std::move(clip));
  }
  return bank;
}

}  // namespace app
