#pragma once

// The desktop program's store of what the family keeps: one file per kind ("takes.kept", "songs.kept",
// "stickers.kept") in $XDG_DATA_HOME/starkeys (else ~/.local/share/starkeys). A file is written whole to
// a temporary file, synced and renamed over the old one, so a power cut or a killed program leaves
// either the old file or the new one, never a mix; a full disk leaves the old one.

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "shell/kept_data.h"

namespace desktop {

// $XDG_DATA_HOME/starkeys, else $HOME/.local/share/starkeys (an unset or relative XDG_DATA_HOME is
// ignored, as the base-directory rules say); empty when neither is set.
std::filesystem::path kept_dir();

// Writes `bytes` to `path` so that it lands whole or not at all: a temporary file beside it, fsync, rename,
// fsync of the folder. False with `why` (and the old file untouched) when any step fails; `error`, when
// given, gets that step's errno.
bool write_whole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& why,
                 int* error = nullptr);

class KeptFiles {
 public:
  explicit KeptFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path file_of(kept::KeptKind kind) const;

  // Reads every kind's file into `data` (a missing file is an empty one) and clears what a killed
  // program's unfinished writes left behind.
  void load(KeptData& data) const;
  // Writes the file of each kind that changed since the last save. A failed write keeps the old file,
  // puts one line for the parent in `data`, and is tried again at the next save. False when one failed.
  bool save(KeptData& data);
  // Whether a save has something to write.
  bool owed(const KeptData& data) const { return data.has_changes() || !retry_.empty(); }

 private:
  std::filesystem::path dir_;
  std::set<kept::KeptKind> retry_;  // kinds whose last write failed
};

}  // namespace desktop
