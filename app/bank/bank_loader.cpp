#include "app/bank/bank_loader.h"

#include <charconv>
#include <fstream>
#include <memory>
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

}  // namespace

host::ClipRef SoundBank::find(std::string_view name) const {
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::optional<SoundBank> load_bank(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path manifest_path = dir / "manifest.tsv";
  std::ifstream manifest(manifest_path);
  if (!manifest) {
    error = manifest_path.string() + ": cannot open file";
    return std::nullopt;
  }

  SoundBank bank;
  std::string line;
  int line_no = 0;
  while (std::getline(manifest, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::string where = manifest_path.string() + ":" + std::to_string(line_no);
    const std::vector<std::string_view> fields = split_tabs(line);
    std::size_t channels = 0;
    std::size_t frames = 0;
    if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || !parse_count(fields[2], channels) ||
        !parse_count(fields[3], frames)) {
      error = where + ": expected name<TAB>path<TAB>channels<TAB>frames";
      return std::nullopt;
    }
    std::string name(fields[0]);
    if (bank.clips.contains(name)) {
      error = where + ": clip '" + name + "' listed twice";
      return std::nullopt;
    }

    const std::filesystem::path wav_path = dir / std::filesystem::path(std::string(fields[1]));
    std::optional<WavData> wav = read_wav(wav_path, error);
    if (!wav) {
      return std::nullopt;
    }
    if (wav->sample_rate != host::kMixRate) {
      error = wav_path.string() + ": sample rate " + std::to_string(wav->sample_rate) + " Hz, expected " +
              std::to_string(host::kMixRate) + " Hz";
      return std::nullopt;
    }
    if (static_cast<std::size_t>(wav->channels) != channels || wav->frames() != frames) {
      error = wav_path.string() + ": has " + std::to_string(wav->channels) + " channels and " +
              std::to_string(wav->frames()) + " frames, the manifest says " + std::to_string(channels) +
              " and " + std::to_string(frames);
      return std::nullopt;
    }

    auto clip = std::make_shared<host::AudioClip>();
    clip->name = name;
    clip->channels = wav->channels;
    clip->samples = std::move(wav->samples);
    bank.clips.emplace(std::move(name), std::move(clip));
  }
  if (manifest.bad()) {
    error = manifest_path.string() + ": read error";
    return std::nullopt;
  }
  return bank;
}

}  // namespace app
