/*
 * Loads a whole sound bank into memory: the manifest is read and parsed, then each entry's WAV is
 * located, bounded, decoded and checked against its manifest line. A clip reaches the bank only
 * after passing every check, and the first failure abandons the load, so a caller gets a complete
 * bank or none. Within one load, a running byte total limits the files together and a map from
 * resolved path to clip lets several names share one clip.
 */
#include "app/bank/bank_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "app/bank/wav_file.h"

namespace app {

// Compares whole path components, not characters, so /bank2/a.wav is not below /bank although the
// text starts alike. Links and ".." parts are not resolved here, hence the need for canonical
// arguments.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) {
      return false;
    }
  }
  // The root is used up; something must remain, so the root itself does not count as inside.
  return p != path.end();
}

namespace {

// Whether a clip has the channels and frames its manifest line gives; `error` says how not.
bool matches(const ManifestEntry& entry, int channels, std::size_t frames, const std::string& what,
             std::string& error) {
  if (static_cast<std::size_t>(channels) == entry.channels && frames == entry.frames) {
    return true;
  }
  error = what + ": has " + std::to_string(channels) + " channels and " + std::to_string(frames) +
          " frames, the manifest says " + std::to_string(entry.channels) + " and " +
          std::to_string(entry.frames);
  return false;
}

}  // namespace

host::ClipRef SoundBank::find(std::string_view name) const {
  const auto it = clips.find(name);
  // The map's transparent comparator looks up the string_view directly, without building a
  // std::string.
  return it == clips.end() ? nullptr : it->second;
}

std::optional<SoundBank> load_bank(const std::filesystem::path& dir, std::string& error,
                                   const BankLimits& limits) {
  const std::filesystem::path manifest_path = dir / "manifest.tsv";
  std::vector<std::uint8_t> manifest_bytes;
  if (!read_regular_file(manifest_path, manifest_bytes, error, limits.manifest_bytes)) {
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
  // Resolved once, so that each clip's resolved path is compared with a root that has its own
  // links followed too.
  const std::filesystem::path root = std::filesystem::canonical(dir, ec);
  if (ec) {
    error = dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  SoundBank bank;
  std::vector<std::uint8_t> buffer;
  std::map<std::filesystem::path, host::ClipRef> by_file;  // a file named twice is read once
  std::uintmax_t total = 0;
  for (const ManifestEntry& entry : *entries) {
    const std::string where = what + ":" + std::to_string(entry.line) + ": ";
    const std::filesystem::path wav_path = dir / std::filesystem::path(entry.path);
    // The text is plain and relative; a symbolic link inside the folder could still point out of it.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(wav_path, ec);
    if (ec || !is_inside(resolved, root)) {
      error = where + wav_path.string() + ": leads outside the bank folder";
      return std::nullopt;
    }
    // Keyed by the resolved path, so two spellings or links that reach one file share a clip. Each
    // line's channels and frames are still checked, and a repeat adds nothing to `total`.
    if (const auto cached = by_file.find(resolved); cached != by_file.end()) {
      const host::ClipRef& clip = cached->second;
      if (!matches(entry, clip->channels, clip->frames(), where + wav_path.string(), error)) {
        return std::nullopt;
      }
      bank.clips.emplace(entry.name, clip);
      continue;
    }
    const std::uintmax_t size = std::filesystem::file_size(wav_path, ec);
    // With a 512 MB bank limit and 500 MB already read, a 20 MB file stops here. A failed size
    // query or a file over its own limit falls through, and read_regular_file reports it.
    if (!ec && size <= limits.clip_file_bytes && total + size > limits.bank_bytes) {
      error = where + wav_path.string() + ": the clip files pass " + std::to_string(limits.bank_bytes) +
              " bytes together, the most a bank may hold";
      return std::nullopt;
    }
    // One buffer for every file: fresh pages for each clip's bytes cost more than converting them.
    std::optional<WavPcm16> wav;
    // The subtraction cannot wrap: each read is bounded by what is left, so `total` never passes
    // bank_bytes. The bound also holds if the file grew since its size was taken.
    if (read_regular_file(wav_path, buffer, error,
                          std::min(limits.clip_file_bytes, limits.bank_bytes - total))) {
      total += buffer.size();
      wav = decode_wav_pcm16(buffer, wav_path.string(), error);
    }
    if (!wav) {
      // Reading and decoding errors name only the file; the manifest line goes in front.
      error.insert(0, where);
      return std::nullopt;
    }
    if (wav->sample_rate != host::kMixRate) {
      error = where + wav_path.string() + ": sample rate " + std::to_string(wav->sample_rate) +
              " Hz, expected " + std::to_string(host::kMixRate) + " Hz";
      return std::nullopt;
    }
    if (!matches(entry, wav->channels, wav->frames(), where + wav_path.string(), error)) {
      return std::nullopt;
    }

    auto clip = std::make_shared<host::AudioClip>();
    clip->name = entry.name;
    clip->channels = wav->channels;
    clip->pcm = std::move(wav->pcm);
    // The map takes a copy of the pointer first, because the next line moves it away.
    by_file.emplace(resolved, clip);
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
  // From /x/build/debug/bin/app, `base` is /x/build/debug/bin, two parents up is /x/build, and the
  // result is /x/build/bank.
  return base.parent_path().parent_path() / "bank";
}

}  // namespace app
