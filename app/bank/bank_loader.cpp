#include "app/bank/bank_loader.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "app/bank/wav_file.h"

namespace app {

namespace {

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
    std::optional<WavPcm16> wav;
    if (read_regular_file(wav_path, buffer, error)) {
      wav = decode_wav_pcm16(buffer, wav_path.string(), error);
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
    clip->pcm = std::move(wav->pcm);
    bank.clips.emplace(entry.name, std::move(clip));
  }
  return bank;
}

std::filesystem::path default_bank_dir(const char* argv0) {
  if (const char* env = std::getenv("STARKEYS_BANK")) {
    return env;
  }
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  const std::filesystem::path base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
  return base.parent_path().parent_path() / "bank";
}

}  // namespace app
