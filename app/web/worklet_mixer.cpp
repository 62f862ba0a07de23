// The mixer as a standalone WebAssembly module for the page's AudioWorklet. The worklet owns the clip
// PCM (sent once per clip, as 16-bit samples, after the browser decodes it); the main thread sends only
// commands that name clips by id. Everything here runs on the audio thread, one call at a time, so commands
// are applied to the mixer directly: its ring is for front ends whose commands come from another thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio_clip.h"
#include "host/mixer.h"

namespace {

host::Mixer* g_mixer = nullptr;
std::vector<std::unique_ptr<host::AudioClip>>* g_clips = nullptr;
float g_out[host::kRenderQuantum * 2];

host::Mixer& mixer() {
  if (g_mixer == nullptr) {
    g_mixer = new host::Mixer();
    g_clips = new std::vector<std::unique_ptr<host::AudioClip>>();
  }
  return *g_mixer;
}

const host::AudioClip* clip_at(std::uint32_t id) {
  if (g_clips == nullptr || id >= g_clips->size()) {
    return nullptr;
  }
  return (*g_clips)[id].get();
}

}  // namespace

extern "C" {

// Makes room for clip `id` (channels 1 or 2, interleaved 16-bit) and returns where the page writes its
// samples, or null when the request is unusable. A clip id is filled once: the mixer may be reading the old
// samples.
__attribute__((export_name("wm_clip_alloc"))) std::int16_t* wm_clip_alloc(std::uint32_t id, int channels,
                                                                          std::uint32_t frames) {
  mixer();
  if (channels < 1 || channels > 2 || frames == 0 || id > 65535 || clip_at(id) != nullptr) {
    return nullptr;
  }
  if (g_clips->size() <= id) {
    g_clips->resize(id + 1);
  }
  auto clip = std::make_unique<host::AudioClip>();
  clip->channels = channels;
  clip->pcm.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0);
  std::int16_t* data = clip->pcm.data();
  (*g_clips)[id] = std::move(clip);
  return data;
}

// Frees clip `id`. The worklet calls it only once no voice can be playing the clip (its last start is longer
// ago than the clip lasts) and right after a render, when no queued command names it.
__attribute__((export_name("wm_clip_free"))) void wm_clip_free(std::uint32_t id) {
  if (g_clips != nullptr && id < g_clips->size()) {
    (*g_clips)[id].reset();
  }
}

// Starts clip `id` on `source` with its first sample on mixer frame `start_at` (frames rendered since this
// module started; a frame already rendered, 0 included, starts it at the next render). A clip that has not
// arrived is ignored (the page's scene gate prevents it).
__attribute__((export_name("wm_play_at"))) int wm_play_at(std::uint32_t source, std::uint32_t id,
                                                          float volume, double start_at) {
  const host::AudioClip* clip = clip_at(id);
  if (clip == nullptr) {
    return 0;
  }
  host::MixCommand c;
  c.kind = host::MixCommand::Kind::Play;
  c.source = source;
  c.clip = clip;
  c.volume = volume;
  c.start_at = start_at > 0 ? static_cast<std::uint64_t>(start_at) : 0;
  mixer().apply(c);
  return 1;
}

// Starts clip `id` on `source` at the next render.
__attribute__((export_name("wm_play"))) int wm_play(std::uint32_t source, std::uint32_t id, float volume) {
  return wm_play_at(source, id, volume, 0);
}

__attribute__((export_name("wm_stop"))) int wm_stop(std::uint32_t source) {
  host::MixCommand c;
  c.kind = host::MixCommand::Kind::StopSource;
  c.source = source;
  mixer().apply(c);
  return 1;
}

__attribute__((export_name("wm_stop_all"))) int wm_stop_all() {
  host::MixCommand c;
  c.kind = host::MixCommand::Kind::StopAll;
  mixer().apply(c);
  return 1;
}

__attribute__((export_name("wm_master_gain"))) void wm_master_gain(float gain) {
  mixer().set_master_gain(gain);
}

// The mixer's rate, before the first render (the clips are decoded at it).
__attribute__((export_name("wm_set_rate"))) void wm_set_rate(int rate) { mixer().set_sample_rate(rate); }

// Renders one quantum and returns the interleaved stereo frames.
__attribute__((export_name("wm_render"))) float* wm_render() {
  mixer().render(g_out, host::kRenderQuantum);
  return g_out;
}

__attribute__((export_name("wm_active_voices"))) int wm_active_voices() { return mixer().active_voices(); }

}  // extern "C"
