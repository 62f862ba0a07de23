#include "app/bank/clip_loader.h"

#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include "app/bank/bank_loader.h"
#include "app/bank/wav_file.h"

namespace app {

std::optional<ClipLoader> ClipLoader::open(const std::filesystem::path& dir, std::string& error, int rate) {
  ClipLoader loader;
  loader.rate_ = rate;
  loader.dir_ = dir;
  const std::filesystem::path manifest_path = dir / "manifest.tsv";
  loader.what_ = manifest_path.string();
  std::vector<std::uint8_t> bytes;
  // The same bounds as a whole bank's load: a huge file is one error line, never an allocation failure.
  if (!read_regular_file(manifest_path, bytes, error, BankLimits{}.manifest_bytes)) {
    return std::nullopt;
  }
  std::optional<std::vector<ManifestEntry>> entries = parse_manifest(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), loader.what_, error);
  if (!entries) {
    return std::nullopt;
  }
  std::error_code ec;
  loader.root_ = std::filesystem::canonical(dir, ec);
  if (ec) {
    error = dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  loader.entries_ = std::move(*entries);
  for (std::size_t i = 0; i < loader.entries_.size(); ++i) {
    loader.by_name_.emplace(loader.entries_[i].name, i);
  }
  return loader;
}

const ManifestEntry* ClipLoader::entry(std::string_view name) const {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &entries_[it->second];
}

host::ClipRef ClipLoader::load(std::string_view name, std::string& error) const {
  const ManifestEntry* e = entry(name);
  if (e == nullptr) {
    error = what_ + ": no clip '" + std::string(name) + "'";
    return nullptr;
  }
  const std::string where = what_ + ":" + std::to_string(e->line) + ": ";
  const std::filesystem::path wav_path = dir_ / std::filesystem::path(e->path);
  // The text is plain and relative; a symbolic link inside the folder could still point out of it.
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(wav_path, ec);
  if (ec || !is_inside(resolved, root_)) {
    error = where + wav_path.string() + ": leads outside the bank folder";
    return nullptr;
  }
  // Read in place: a song track costs its size once, not once for the file and once for its samples.
  std::optional<WavPcm16> wav = read_wav_pcm16(wav_path, error, BankLimits{}.clip_file_bytes);
  if (!wav) {
    error.insert(0, where);
    return nullptr;
  }
  if (wav->sample_rate != rate_) {
    error = where + wav_path.string() + ": sample rate " + std::to_string(wav->sample_rate) +
            " Hz, expected " + std::to_string(rate_) + " Hz";
    return nullptr;
  }
  if (static_cast<std::size_t>(wav->channels) != e->channels || wav->frames() != e->frames) {
    error = where + wav_path.string() + ": has " + std::to_string(wav->channels) + " channels and " +
            std::to_string(wav->frames()) + " frames, the manifest says " + std::to_string(e->channels) +
            " and " + std::to_string(e->frames);
    return nullptr;
  }
  auto clip = std::make_shared<host::AudioClip>();
  clip->name = e->name;
  clip->channels = wav->channels;
  clip->pcm = std::move(wav->pcm);
  return clip;
}

}  // namespace app
