#include "app/bank/bank_loader.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/bank/manifest.h"
#include "app/bank/wav_file.h"

namespace app {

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

  const std::string text((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
  if (manifest.bad()) {
    error = manifest_path.string() + ": read error";
    return std::nullopt;
  }
  const auto entries = parse_manifest(text, manifest_path.string(), error);
  if (!entries) {
    return std::nullopt;
  }

  SoundBank bank;
  for (const ManifestEntry& entry : *entries) {
    const std::size_t channels = entry.channels;
    const std::size_t frames = entry.frames;
    const std::filesystem::path wav_path = dir / std::filesystem::path(entry.path);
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
    clip->name = entry.name;
    clip->channels = wav->channels;
    clip->samples = std::move(wav->samples);
    bank.clips.emplace(entry.name, std::move(clip));
  }
  return bank;
}

}  // namespace app
