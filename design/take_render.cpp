/*
 * Replays one kept take in a headless world and packs the captured samples as a WAV file. The take
 * goes into the world's kept data before its keyboard scene loads, and the recorder then plays it
 * by id while the mixer is captured. A scene that fails to load, a missing recorder or a take
 * without presses yields no samples, which wav_file turns into headers with zero data bytes.
 */
#include "design/take_render.h"

#include <cstring>
#include <string>

#include "design/scenes/scenes.h"
#include "host/audio_clip.h"
#include "host/headless.h"
#include "keyboard/tune_recorder.h"
#include "shell/kept_data.h"

namespace design {

namespace {

constexpr double kMaxTail = 10.0;

}  // namespace

TakeSound render_take(const KeptTake& take, const ClipSource& clips) {
  TakeSound sound;
  sound.rate = static_cast<int>(host::kMixRate);
  host::HeadlessHost h;
  install(h.world(), clips);
  KeptData::of(h.world()).load_record(kept::KeptKind::Takes,
                                      kept::frame(kept::KeptKind::Takes, kTakeVersion, encode_take(take)));
  if (!h->load_scene_now(std::string(scenes::keyboard_scene_of_voice(take.take.voice)))) {
    return sound;
  }
  h.step();
  auto* recorder = h->find_component<TuneRecorder>();
  if (recorder == nullptr || take.take.presses() == 0) {
    return sound;
  }
  h.capture_audio(true);
  const std::uint64_t captured_from = h->audio().clock();
  recorder->play(take.id);
  const std::uint64_t first = h->audio().clock() + TuneRecorder::kStartDelay;
  // Event clocks count mixer frames: events 96000 apart at 48000 a second give 2 seconds.
  const double length = static_cast<double>(take.take.events.back().clock - take.take.events.front().clock) /
                        static_cast<double>(host::kMixRate);
  double played = 0;
  h.step();
  // Active voices keep the loop going after playback ends so the last notes can ring out; the time
  // cap stops it if one never falls silent.
  while ((recorder->mode() == TuneRecorder::Mode::Playing || h->audio().mixer().active_voices() > 0) &&
         played < length + kMaxTail) {
    h.step();
    played += host::HeadlessHost::kFrame;
  }
  const std::vector<float>& out = h.captured_audio();
  // The clock counts frames but the capture holds two floats per frame, so a lead-in of 4800
  // frames drops 9600 floats.
  const std::size_t skip = 2 * static_cast<std::size_t>(first - captured_from);
  if (out.size() > skip) {
    sound.samples.assign(out.begin() + static_cast<std::ptrdiff_t>(skip), out.end());
  }
  return sound;
}

kept::Bytes wav_file(const TakeSound& sound) {
  kept::ByteWriter w;
  const auto data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 4);
  const auto channels = static_cast<std::uint16_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  w.raw(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'});
  // Everything after this size field: 50 bytes of form type, chunk headers and chunk bodies, plus
  // the samples.
  w.u32(4 + 8 + 18 + 8 + 4 + 8 + data_bytes);
  w.raw(std::vector<std::uint8_t>{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  w.u32(18);
  w.u16(3);  // IEEE float
  w.u16(channels);
  w.u32(rate);
  w.u32(rate * channels * 4);
  w.u16(static_cast<std::uint16_t>(channels * 4));
  w.u16(32);
  w.u16(0);  // no extension
  w.raw(std::vector<std::uint8_t>{'f', 'a', 'c', 't'});
  w.u32(4);
  w.u32(static_cast<std::uint32_t>(sound.samples.size() / channels));
  w.raw(std::vector<std::uint8_t>{'d', 'a', 't', 'a'});
  w.u32(data_bytes);
  for (const float s : sound.samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    w.u32(bits);
  }
  return w.take();
}

}  // namespace design
