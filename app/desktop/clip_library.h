#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/bank/clip_loader.h"
#include "app/desktop/resampler.h"

namespace desktop {

// The bank's clips as the scenes ask for them. A short clip (a key, an effect, a drum) is read from its file
// (and resampled to the device's rate) the first time a scene asks, and kept while in use and, once no
// screen or voice holds it, among the most recently used up to a budget: a screen the child goes back to
// has its sounds at once, and a tour of every screen does not end up holding the whole bank. A long clip -
// a song track - is handed out as a clip of the right length with no samples, read when it is played: its
// samples live only while a voice may sound them (the audio system holds them), so a screen of thirty
// tracks costs nothing until one is pressed. Used from one thread at a time.
class ClipLibrary {
 public:
  // Longer than this, a clip is read when played and held only while in use.
  static constexpr std::size_t kLongSeconds = 4;
  // Short clips no one holds are kept up to this many bytes of samples, the most recently asked for first
  // (the drums, the effects and the answers a few screens share; a keyboard's notes are read again).
  static constexpr std::size_t kSpareBytes = 2U << 20;

  // The clips of `loader`, resampled as they are read when its rate is not the device's.
  ClipLibrary(app::ClipLoader loader, int device_rate, std::size_t spare_bytes = kSpareBytes);

  // The clip of that name at the device's rate (for a long clip, the one read on play), or null (said once
  // per name on stderr) when the bank has no such clip or its file is broken.
  host::ClipRef find(std::string_view name);
  // The clip of that name with its samples, read now unless it is kept or still in use; null as for find.
  host::ClipRef read(std::string_view name);
  // What a prefetch did, for the figures a script run prints: thread time summed over its threads.
  struct PrefetchFigures {
    std::size_t clips = 0;  // read from disk
    double read_ms = 0;
    double resample_ms = 0;
    unsigned threads = 0;
  };
  // Reads the short clips among `names` that are not kept yet, several at a time (a screen about to open
  // asks for them next, one by one), after letting go of the unheld clips it does not name.
  PrefetchFigures prefetch(const std::vector<std::string>& names);
  // Lets go of the short clips no one holds beyond the budget, the least recently asked for first.
  void let_go_unused();

  const app::ClipLoader& loader() const { return state_->loader; }
  // Clips read from disk so far, songs read again included.
  std::size_t loads() const { return state_->loads; }
  // Bytes of samples of the short clips kept.
  std::size_t kept_bytes() const;

 private:
  struct Kept {
    host::ClipRef clip;
    std::uint64_t asked = 0;  // when it was last asked for, in asks
  };
  // Shared with the read-on-play clips handed out, which reach it weakly: a clip that outlives the
  // library reads as unreadable.
  struct State {
    State(app::ClipLoader l, int rate, std::size_t spare);
    host::ClipRef read(std::string_view name);
    bool is_long(const app::ManifestEntry& entry) const;
    // The clip read from its file and brought to the device's rate on up to `threads` threads; null with
    // `error` set. Touches nothing shared.
    // `read_ms` and `resample_ms`, when given, get the time each part took.
    host::ClipRef load(std::string_view name, std::string& error, unsigned threads, double* read_ms = nullptr,
                       double* resample_ms = nullptr) const;
    void keep(std::string_view name, const host::ClipRef& clip);
    void warn(std::string_view name, const std::string& error);

    app::ClipLoader loader;
    int rate;
    std::size_t spare_bytes;
    std::optional<Resampler> resampler;  // when the device runs at another rate than the bank's clips
    std::map<std::string, Kept, std::less<>> kept;
    std::map<std::string, std::weak_ptr<const host::AudioClip>, std::less<>> in_use;
    std::set<std::string, std::less<>> warned;
    std::size_t loads = 0;
    std::uint64_t asks = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace desktop
