#include "app/desktop/clip_library.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace desktop {

ClipLibrary::ClipLibrary(app::ClipLoader loader, int device_rate)
    : loader_(std::move(loader)), rate_(device_rate) {
  if (rate_ != host::kMixRate) {
    resampler_.emplace(host::kMixRate, rate_);
  }
}

host::ClipRef ClipLibrary::find(std::string_view name) {
  if (const auto kept = kept_.find(name); kept != kept_.end()) {
    return kept->second;
  }
  if (const auto used = in_use_.find(name); used != in_use_.end()) {
    if (host::ClipRef clip = used->second.lock()) {
      return clip;
    }
  }
  std::string error;
  host::ClipRef clip = loader_.load(name, error);
  if (!clip) {
    if (warned_.emplace(name).second) {
      std::fprintf(stderr, "starkeys: sound bank: %s; that sound stays silent\n", error.c_str());
    }
    return nullptr;
  }
  ++loads_;
  if (resampler_ && clip->frames() > 0) {
    auto copy = std::make_shared<host::AudioClip>();
    copy->name = clip->name;
    copy->channels = clip->channels;
    const std::size_t frames = resampler_->output_frames(clip->frames());
    copy->pcm.resize(frames * static_cast<std::size_t>(clip->channels));
    // A song screen asks for all its tracks as it opens: a long clip is shared among threads so that the
    // screen is not held for the whole of it.
    constexpr std::size_t kShareFrames = 1 << 16;
    const std::size_t parts = std::clamp<std::size_t>(
        frames / kShareFrames, 1, std::max(1U, std::min(8U, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < parts; ++k) {
      helpers.emplace_back([&, k] {
        resampler_->run(clip->pcm.data(), clip->frames(), clip->channels, copy->pcm.data(),
                        frames * k / parts, frames * (k + 1) / parts);
      });
    }
    resampler_->run(clip->pcm.data(), clip->frames(), clip->channels, copy->pcm.data(), 0, frames / parts);
    for (std::thread& t : helpers) {
      t.join();
    }
    clip = std::move(copy);
  }
  if (clip->frames() > kLongFrames) {
    in_use_[std::string(name)] = clip;
  } else {
    kept_.emplace(std::string(name), clip);
  }
  return clip;
}

}  // namespace desktop
