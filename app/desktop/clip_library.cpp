#include "app/desktop/clip_library.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace desktop {
namespace {

unsigned helper_threads() { return std::max(1U, std::min(8U, std::thread::hardware_concurrency())); }

std::size_t sample_bytes(const host::AudioClip& clip) { return clip.pcm.size() * sizeof(std::int16_t); }

double ms_since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

ClipLibrary::State::State(app::ClipLoader l, int device_rate, std::size_t spare)
    : loader(std::move(l)), rate(device_rate), spare_bytes(spare) {
  // No resampler at equal rates; its absence is what tells load and find to use the bank's clip
  // and length unchanged.
  if (rate != loader.rate()) {
    resampler.emplace(loader.rate(), rate);
  }
}

bool ClipLibrary::State::is_long(const app::ManifestEntry& entry) const {
  // Measured at the bank's rate, not the device's: for a 48000 Hz bank the limit is 192000 frames,
  // and a clip of exactly that length is still short.
  return entry.frames > kLongSeconds * static_cast<std::size_t>(loader.rate());
}

ClipLibrary::ClipLibrary(app::ClipLoader loader, int device_rate, std::size_t spare_bytes)
    : state_(std::make_shared<State>(std::move(loader), device_rate, spare_bytes)) {}

host::ClipRef ClipLibrary::find(std::string_view name) {
  State& s = *state_;
  ++s.asks;
  if (const auto kept = s.kept.find(name); kept != s.kept.end()) {
    kept->second.asked = s.asks;
    return kept->second.clip;
  }
  const app::ManifestEntry* entry = s.loader.entry(name);
  if (entry == nullptr || !s.is_long(*entry)) {
    return s.read(name);  // kept by the read, or null and said
  }
  auto song = std::make_shared<host::AudioClip>();
  song->name = entry->name;
  song->channels = static_cast<int>(entry->channels);
  // The length must be the one the samples will have once read, so it goes through the same
  // output_frames as load.
  song->external_frames = s.resampler ? s.resampler->output_frames(entry->frames) : entry->frames;
  // The capture is weak because the state keeps this clip in its map: a strong pointer would make
  // a cycle, and the state would never be freed.
  song->read_on_play = [weak = std::weak_ptr<State>(state_), name = entry->name]() -> host::ClipRef {
    const std::shared_ptr<State> state = weak.lock();
    return state ? state->read(name) : nullptr;
  };
  s.keep(entry->name, song);
  return song;
}

host::ClipRef ClipLibrary::read(std::string_view name) { return state_->read(name); }

ClipLibrary::PrefetchFigures ClipLibrary::prefetch(const std::vector<std::string>& names) {
  State& s = *state_;
  // The spare clips the next screen does not ask for go first, so that they and its own are never all
  // held at once (the screen being left still holds its clips until the new one is built).
  std::erase_if(s.kept, [&](const auto& entry) {
    const host::ClipRef& clip = entry.second.clip;
    return !clip->pcm.empty() && clip.use_count() == 1 &&
           std::find(names.begin(), names.end(), entry.first) == names.end();
  });
  std::vector<std::string> wanted;
  for (const std::string& name : names) {
    const app::ManifestEntry* entry = s.loader.entry(name);
    // Drops unknown names, long clips, clips already kept and repeats, so that no file is read
    // twice in one prefetch.
    if (entry != nullptr && !s.is_long(*entry) && !s.kept.contains(name) &&
        std::find(wanted.begin(), wanted.end(), name) == wanted.end()) {
      wanted.push_back(name);
    }
  }
  std::vector<host::ClipRef> clips(wanted.size());
  std::vector<std::string> errors(wanted.size());
  std::vector<double> read_ms(wanted.size());
  std::vector<double> resample_ms(wanted.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < wanted.size();) {
      clips[i] = s.load(wanted[i], errors[i], 1, &read_ms[i], &resample_ms[i]);
    }
  };
  std::vector<std::thread> helpers;
  // No more threads than clips: 3 wanted clips take the caller and 2 helpers. With none wanted the
  // count is 0 and work returns at once.
  const std::size_t threads = std::min<std::size_t>(helper_threads(), wanted.size());
  for (std::size_t k = 1; k < threads; ++k) {
    helpers.emplace_back(work);
  }
  work();
  for (std::thread& t : helpers) {
    t.join();
  }
  PrefetchFigures figures;
  figures.threads = static_cast<unsigned>(threads);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    figures.read_ms += read_ms[i];
    figures.resample_ms += resample_ms[i];
    if (clips[i]) {
      ++s.loads;
      ++figures.clips;
      // Prefetching does not advance asks, so the clips of one batch share a stamp until a scene
      // asks for them.
      s.keep(wanted[i], clips[i]);
    } else {
      s.warn(wanted[i], errors[i]);
    }
  }
  return figures;
}

void ClipLibrary::let_go_unused() {
  State& s = *state_;
  std::vector<std::pair<std::uint64_t, std::string>> unused;  // (asked, name)
  for (const auto& [name, kept] : s.kept) {
    // Held only here: no screen's part and no sounding voice has it.
    if (!kept.clip->pcm.empty() && kept.clip.use_count() == 1) {
      unused.emplace_back(kept.asked, name);
    }
  }
  std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::size_t spare = 0;
  // Goes from the newest to the oldest, and a dropped clip still counts in the sum, so once the
  // budget is passed all older ones go too. With 2 MB to spare and clips of 1.5, 1 and 0.2 MB,
  // only the first stays.
  for (const auto& [asked, name] : unused) {
    const auto it = s.kept.find(name);
    spare += sample_bytes(*it->second.clip);
    if (spare > s.spare_bytes) {
      s.kept.erase(it);
    }
  }
}

std::size_t ClipLibrary::kept_bytes() const {
  std::size_t bytes = 0;
  for (const auto& entry : state_->kept) {
    bytes += sample_bytes(*entry.second.clip);
  }
  return bytes;
}

host::ClipRef ClipLibrary::State::read(std::string_view name) {
  ++asks;
  if (const auto found = kept.find(name); found != kept.end() && !found->second.clip->pcm.empty()) {
    found->second.asked = asks;
    return found->second.clip;
  }
  // A song still held by a voice is shared rather than read again; once the last holder lets go,
  // the weak pointer locks to null and the file is read anew.
  if (const auto used = in_use.find(name); used != in_use.end()) {
    if (host::ClipRef clip = used->second.lock()) {
      return clip;
    }
  }
  std::string error;
  // A song track is read as its button is pressed: shared among threads so that the press is not held
  // for the whole of it.
  host::ClipRef clip = load(name, error, helper_threads());
  if (!clip) {
    warn(name, error);
    return nullptr;
  }
  ++loads;
  // Long or short by the bank's own length, as find decided.
  if (is_long(*loader.entry(name))) {
    in_use[std::string(name)] = clip;
  } else {
    keep(name, clip);
  }
  return clip;
}

host::ClipRef ClipLibrary::State::load(std::string_view name, std::string& error, unsigned threads,
                                       double* read_ms, double* resample_ms) const {
  const auto read_from = std::chrono::steady_clock::now();
  host::ClipRef clip = loader.load(name, error);
  if (read_ms != nullptr) {
    *read_ms = ms_since(read_from);
  }
  // A failed read, matching rates and an empty clip all return here, leaving resample_ms as the
  // caller set it.
  if (!clip || !resampler || clip->frames() == 0) {
    return clip;
  }
  const auto resample_from = std::chrono::steady_clock::now();
  auto copy = std::make_shared<host::AudioClip>();
  copy->name = clip->name;
  copy->channels = clip->channels;
  const std::size_t frames = resampler->output_frames(clip->frames());
  copy->pcm.resize(frames * static_cast<std::size_t>(clip->channels));
  constexpr std::size_t kShareFrames = 1 << 16;
  // One part for each full 65536 frames, at least 1 and at most `threads`, which must therefore
  // not be 0. With 200000 frames and 8 threads there are 3 parts, split at 66666 and 133333; each
  // bound is computed alike for both neighbours, so the ranges meet without gap or overlap.
  const std::size_t parts = std::clamp<std::size_t>(frames / kShareFrames, 1, threads);
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < parts; ++k) {
    helpers.emplace_back([&, k] {
      resampler->run(clip->pcm.data(), clip->frames(), clip->channels, copy->pcm.data(), frames * k / parts,
                     frames * (k + 1) / parts);
    });
  }
  resampler->run(clip->pcm.data(), clip->frames(), clip->channels, copy->pcm.data(), 0, frames / parts);
  for (std::thread& t : helpers) {
    t.join();
  }
  if (resample_ms != nullptr) {
    *resample_ms = ms_since(resample_from);
  }
  return copy;
}

void ClipLibrary::State::keep(std::string_view name, const host::ClipRef& clip) {
  Kept& k = kept[std::string(name)];
  k.clip = clip;
  k.asked = asks;
}

void ClipLibrary::State::warn(std::string_view name, const std::string& error) {
  // emplace succeeds only for a name not yet in the set, which holds the message to one per name.
  if (warned.emplace(name).second) {
    std::fprintf(stderr, "starkeys: sound bank: %s; that sound stays silent\n", error.c_str());
  }
}

}  // namespace desktop
