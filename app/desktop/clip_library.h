#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/bank/clip_loader.h"
#include "app/desktop/resampler.h"

namespace desktop {

// The bank's clips as the scenes ask for them: each read from its file (and resampled to the device's rate)
// the first time a scene asks. Short clips (keys, effects, drums) are kept once loaded; a long clip - a
// song track - is kept only while something holds it (the screen that plays it, a voice still sounding),
// and read again when a screen asks for it after that. Used from one thread at a time.
class ClipLibrary {
 public:
  // Longer than this, a clip is held only while in use.
  static constexpr std::size_t kLongFrames = 4 * static_cast<std::size_t>(host::kMixRate);

  ClipLibrary(app::ClipLoader loader, int device_rate);

  // The clip of that name at the device's rate, or null (said once per name on stderr) when the bank has
  // no such clip or its file is broken.
  host::ClipRef find(std::string_view name);

  const app::ClipLoader& loader() const { return loader_; }
  // Clips read from disk so far, songs read again included.
  std::size_t loads() const { return loads_; }

 private:
  app::ClipLoader loader_;
  int rate_;
  std::optional<Resampler> resampler_;  // when the device runs at another rate than the bank
  std::map<std::string, host::ClipRef, std::less<>> kept_;
  std::map<std::string, std::weak_ptr<const host::AudioClip>, std::less<>> in_use_;
  std::set<std::string, std::less<>> warned_;
  std::size_t loads_ = 0;
};

}  // namespace desktop
