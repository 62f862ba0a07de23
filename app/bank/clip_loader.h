#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bank/manifest.h"
#include "host/audio_clip.h"

namespace app {

// The baked bank read one clip at a time, when a clip is asked for, so that a program holds only the
// sounds in use. The manifest is read and checked when the loader opens; each WAV meets the checks of
// load_bank (inside the folder, 16-bit PCM at the bank's rate, the manifest's channels and frames) when
// its clip is loaded. Loading touches no shared state: any thread may load.
class ClipLoader {
 public:
  // Nullopt with `error` set when DIR/manifest.tsv is missing or wrong. `rate` is the rate the folder's
  // clips are at: the mixer's, or that of a copy of the bank made for a device at another rate.
  static std::optional<ClipLoader> open(const std::filesystem::path& dir, std::string& error,
                                        int rate = host::kMixRate);

  int rate() const { return rate_; }
  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<ManifestEntry>& entries() const { return entries_; }
  // The manifest's entry of that name, or null.
  const ManifestEntry* entry(std::string_view name) const;
  // The clip read from its file; null with `error` set (naming the manifest line and the file) when the
  // bank has no such clip or its file fails a check.
  host::ClipRef load(std::string_view name, std::string& error) const;

 private:
  int rate_ = host::kMixRate;
  std::filesystem::path dir_;
  std::filesystem::path root_;  // dir_, canonical
  std::string what_;            // the manifest's path, for messages
  std::vector<ManifestEntry> entries_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
};

}  // namespace app
