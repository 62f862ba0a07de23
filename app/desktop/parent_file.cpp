/*
 * Carries the parents' settings between a running world and a small text file. Loading goes from
 * text through parse_parents to a KeptParents and into the world; saving takes the same way back
 * through parents_of and format_parents. ParentFile remembers in `written_` what the file holds,
 * and save compares the world with it to decide whether a write is due. Load should come before
 * the first save, or the world's present settings replace the kept ones.
 */
#include "app/desktop/parent_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <system_error>

#include "app/desktop/kept_files.h"
#include "host/world.h"
#include "shell/parent_settings.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Play time is written at most this often while it only counts on (a killed program loses no more).
constexpr double kSaveEverySeconds = 5;
// A file larger than this is no settings file of ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;

// The result is a view into the same characters, so it lives no longer than the text it came from.
// The '\r' is cut at the end so that lines ending in "\r\n" read as well.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool read_int(std::string_view text, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

bool read_bool(std::string_view text, bool& out) {
  int v = 0;
  if (!read_int(text, 0, 1, v)) return false;
  out = v == 1;
  return true;
}

// from_chars also accepts "inf" and "nan", hence the isfinite test; a NaN would slip past `v < 0`,
// since comparisons with it are false.
bool read_seconds(std::string_view text, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

constexpr int kLastVolumeStep = static_cast<int>(parent::kVolumeCaps.size()) - 1;
constexpr int kLastLimitStep = static_cast<int>(parent::kPlayLimitMinutes.size()) - 1;

}  // namespace

// An empty result is a valid answer: a ParentFile made with it loads nothing and reports each save
// as done.
fs::path config_dir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "starkeys";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".config" / "starkeys";
  }
  return {};
}

// Play time is rounded to milliseconds, 12.3456 becoming "12.346". The names have to match those
// in parse_parents, which takes a file with an unknown name as damaged.
std::string format_parents(const KeptParents& kept) {
  char played[64];
  std::snprintf(played, sizeof played, "%.3f", kept.played);
  return std::string("# StarKeys: the parents' settings, kept between runs\n") +
         "locked=" + (kept.locked ? "1" : "0") + "\n" + "volume_step=" + std::to_string(kept.volume_step) +
         "\n" + "play_limit_step=" + std::to_string(kept.play_limit_step) + "\n" +
         "played_seconds=" + played + "\n" + "resting=" + (kept.resting ? "1" : "0") + "\n";
}

// All or nothing: one bad line discards the values already read. An empty text is valid and gives
// the defaults.
std::optional<KeptParents> parse_parents(std::string_view text) {
  KeptParents kept;
  std::set<std::string_view> seen;
  while (!text.empty()) {
    // Without a newline find returns npos, which min turns into the rest of the text, so a last
    // line without a line end still counts. The step past the newline is capped in the same way.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    // The set holds views into the caller's text, which stays in place while `text` itself moves
    // along. A second "locked=" line fails to insert and ends the parse.
    if (!seen.insert(name).second) return std::nullopt;
    // Stays false for a name that none of the branches knows.
    bool ok = false;
    if (name == "locked") {
      ok = read_bool(value, kept.locked);
    } else if (name == "volume_step") {
      ok = read_int(value, 0, kLastVolumeStep, kept.volume_step);
    } else if (name == "play_limit_step") {
      ok = read_int(value, 0, kLastLimitStep, kept.play_limit_step);
    } else if (name == "played_seconds") {
      ok = read_seconds(value, kept.played);
    } else if (name == "resting") {
      ok = read_bool(value, kept.resting);
    }
    if (!ok) return std::nullopt;
  }
  return kept;
}

KeptParents parents_of(const host::World& world) {
  const parent::Settings& s = parent::settings(world);
  const parent::PlayClock& clock = parent::play_clock(world);
  return {.locked = s.locked,
          .volume_step = s.volume_step,
          .play_limit_step = s.play_limit_step,
          .played = clock.played,
          .resting = clock.resting};
}

void apply_parents(host::World& world, const KeptParents& kept) {
  parent::set_locked(world, kept.locked);
  parent::set_volume_step(world, kept.volume_step);
  parent::set_play_limit_step(world, kept.play_limit_step);
  parent::restore_play_clock(world, kept.played, kept.resting);
}

std::string ParentFile::load(host::World& world) {
  // Left empty on the damaged path below, so the next save writes without comparing and replaces
  // the bad file.
  written_.reset();
  if (dir_.empty()) return {};
  const fs::path path = file();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    written_ = KeptParents{};  // nothing kept yet: nothing to write until a parent changes something
    return {};
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  std::string text;
  if (!ec && size <= kMaxFileBytes) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened: that sets the fail state without end of file.
    if (!in.good() && !in.eof()) ec = std::make_error_code(std::errc::io_error);
  }
  const std::optional<KeptParents> kept = ec || size > kMaxFileBytes ? std::nullopt : parse_parents(text);
  if (!kept) {
    apply_parents(world, KeptParents{});
    return "the parents' settings in " + path.string() + " are damaged: starting from the defaults";
  }
  apply_parents(world, *kept);
  // Read back from the world rather than copied from `kept`, so that save compares against what
  // the setters made of the values.
  written_ = parents_of(world);
  return {};
}

bool ParentFile::save(const host::World& world, bool now, std::string& why) {
  if (dir_.empty()) return true;
  const KeptParents kept = parents_of(world);
  if (written_) {
    // With the play time made equal, the comparison below covers just the lock, the two steps and
    // the rest.
    KeptParents same_time = kept;
    same_time.played = written_->played;
    // With 10 seconds written, 14.9 waits unless `now` is set, 15 is due, and 0 is due at once
    // because the time was started afresh. Even with `now`, an unchanged state is not written
    // again.
    const double moved = kept.played - written_->played;
    const bool due =
        !(same_time == *written_) || moved < 0 || moved >= kSaveEverySeconds || (now && moved != 0);
    if (!due) return true;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    why = "cannot make " + dir_.string() + ": " + ec.message();
    return false;
  }
  const std::string text = format_parents(kept);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!write_whole(file(), std::span<const std::uint8_t>(bytes, text.size()), why)) {
    why = file().string() + ": " + why;
    return false;
  }
  // Set after a successful write alone; a failed one leaves the old value, so the change is still
  // due at the next call.
  written_ = kept;
  return true;
}

}  // namespace desktop
