#pragma once

// The desktop program's keeping of the parents' settings between runs: the child lock, the volume step,
// the play-time limit and the play time itself with a running rest, so that closing and starting the
// program again neither unlocks the toy nor ends a rest. One small text file, "parents.conf", in
// $XDG_CONFIG_HOME/starkeys (else ~/.config/starkeys), written whole to a temporary file and renamed over
// the old one. A damaged file reads as the defaults, with one line saying so.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class World;
}

namespace desktop {

// $XDG_CONFIG_HOME/starkeys, else $HOME/.config/starkeys (an unset or relative XDG_CONFIG_HOME is ignored,
// as the base-directory rules say); empty when neither is set.
std::filesystem::path config_dir();

// What is kept of the parents' settings.
struct KeptParents {
  bool locked = false;
  int volume_step = 0;      // index into parent::kVolumeCaps
  int play_limit_step = 0;  // index into parent::kPlayLimitMinutes
  double played = 0;        // seconds of play under the limit
  bool resting = false;
  bool operator==(const KeptParents&) const = default;
};

// The file's text: one "name=value" a line under a comment.
std::string format_parents(const KeptParents& kept);
// The settings in `text`, or nothing when it is damaged: a line that is not "name=value" with a known name
// given once and a value in its range. Names left out keep their defaults; blank and "#" lines are skipped.
std::optional<KeptParents> parse_parents(std::string_view text);

// The settings `world` runs with, and the same put into a world (the limit before the play time, since
// setting a limit starts the time afresh).
KeptParents parents_of(const host::World& world);
void apply_parents(host::World& world, const KeptParents& kept);

class ParentFile {
 public:
  explicit ParentFile(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::filesystem::path file() const { return dir_ / "parents.conf"; }

  // Puts the kept settings into `world`. A missing file leaves the defaults and says nothing; a damaged or
  // unreadable one leaves the defaults and returns the one line for the user (empty otherwise).
  std::string load(host::World& world);
  // Writes the settings of `world` when they changed: at once for the lock, a step or the rest, every few
  // seconds of play time, and always when `now`. False with `why` when the write failed (the old file
  // stays, and the next call tries again).
  bool save(const host::World& world, bool now, std::string& why);

 private:
  std::filesystem::path dir_;
  std::optional<KeptParents> written_;  // what the file holds, as far as this run knows
};

}  // namespace desktop
