#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bank/manifest.h"
#include "host/audio_clip.h"

namespace app {

// How large a bank may be, checked before anything is allocated.
struct BankLimits {
  std::uintmax_t manifest_bytes = std::uintmax_t{4} << 20;    // 4 MB
  std::uintmax_t clip_file_bytes = std::uintmax_t{64} << 20;  // 64 MB
  std::uintmax_t bank_bytes = std::uintmax_t{512} << 20;      // the clip files together, 512 MB
};

// Whether `path` lies below `root` (both canonical): a clip must stay inside its bank's folder.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& root);

// The baked sound bank: every clip of DIR/manifest.tsv, keyed by its manifest name ("piano/C3", "BgmA01").
struct SoundBank {
  std::map<std::string, host::ClipRef, std::less<>> clips;

  // The clip of that name, or an empty reference.
  host::ClipRef find(std::string_view name) const;
};

// Manifest: one clip per line, `name<TAB>relative path<TAB>channels<TAB>frames`; blank lines and lines
// starting with '#' are ignored. Every WAV must be 16-bit PCM at the mixer rate with the channels and frames
// that the manifest gives. Clip paths must stay inside DIR (symbolic links included) and name regular files.
// A file named on several lines is read once and its clip shared (under the first line's name); a bank
// beyond its limits is refused.
// On any fault returns nullopt and sets `error` (one line), naming the manifest line and the clip's file.
std::optional<SoundBank> load_bank(const std::filesystem::path& dir, std::string& error,
                                   const BankLimits& limits = {});

// Where a program finds the bank when it is given none: $STARKEYS_BANK, else build/bank, which
// scripts/bake-bank fills, two levels above the program's build/<preset>/bin.
std::filesystem::path default_bank_dir(const char* argv0);

}  // namespace app
