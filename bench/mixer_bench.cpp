#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/plain_mix_loop.h"
#include "host/audio_clip.h"
#include "host/mixer.h"

namespace {

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

using host::MixCommand;
using host::Mixer;

// `voices` clips of 3 s with `channels` channels, so none ends within a second of audio.
std::vector<host::ClipRef> bench_clips(int voices, int channels) {
  std::vector<host::ClipRef> clips;
  for (int k = 0; k < voices; ++k) {
    const host::ClipRef tone = host::make_tone("bench", 3.0, 220.0 + 7.0 * k, 0.5F);
    if (channels == 1) {
      clips.push_back(tone);
      continue;
    }
    auto stereo = std::make_shared<host::AudioClip>();
    stereo->channels = 2;
    for (std::int16_t s : tone->pcm) {
      stereo->pcm.push_back(s);
      stereo->pcm.push_back(static_cast<std::int16_t>(-s));
    }
    clips.push_back(std::move(stereo));
  }
  return clips;
}

// One second of 48 kHz audio in render quanta: every voice restarted, then mixed for the whole second.
int mix_one_second(Mixer& mixer, const std::vector<host::ClipRef>& clips, std::vector<float>& out) {
  mixer.push({MixCommand::Kind::StopAll});
  for (std::size_t k = 0; k < clips.size(); ++k) {
    mixer.push({MixCommand::Kind::Play, static_cast<std::uint32_t>(k), clips[k].get(), 1.0F});
  }
  for (int q = 0; q < host::kMixRate / host::kRenderQuantum; ++q) {
    mixer.render(out.data(), out.size() / 2);
    benchmark::DoNotOptimize(out.data());
  }
  return mixer.active_voices();  // still sounding at the end of the second
}

// The same second through the plain reference loop.
void plain_one_second(const std::vector<host::ClipRef>& clips, int channels, std::vector<float>& out) {
  std::vector<const std::int16_t*> pcm;
  std::vector<float> gains(clips.size(), 1.0F);
  for (const host::ClipRef& clip : clips) {
    pcm.push_back(clip->pcm.data());
  }
  const std::size_t quantum = out.size() / 2;
  for (std::size_t at = 0; at + quantum <= static_cast<std::size_t>(host::kMixRate); at += quantum) {
    bench::plain_mix(pcm.data(), gains.data(), static_cast<int>(clips.size()), channels, at, out.data(),
                     quantum);
    benchmark::DoNotOptimize(out.data());
  }
}

// One second of 48 kHz stereo in render quanta, with state.range(0) voices of state.range(1) channels; the
// time reported is the mixer's. Each iteration also mixes the same second through the plain loop, so both
// figures come from the same moments of a machine that other work shares, and their ratio is printed.
void BM_MixerRenderOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  const std::vector<host::ClipRef> clips = bench_clips(voices, channels);
  Mixer mixer;
  std::vector<float> out(static_cast<std::size_t>(host::kRenderQuantum) * 2);
  int mixed = 0;
  double ours = 0;
  double plain = 0;
  for (auto _ : state) {
    const double start = thread_cpu_seconds();
    mixed = mix_one_second(mixer, clips, out);
    const double middle = thread_cpu_seconds();
    state.PauseTiming();
    plain_one_second(clips, channels, out);
    const double end = thread_cpu_seconds();
    state.ResumeTiming();
    ours += middle - start;
    plain += end - middle;
  }
  const auto seconds = static_cast<double>(state.iterations());
  state.counters["voices_mixed"] = mixed;
  // CPU time per second of audio, in percent.
  state.counters["pct_of_realtime"] = 100.0 * ours / seconds;
  // Voice-seconds mixed per millisecond of CPU, ours and the plain loop's; their ratio (1 = as fast).
  const double voice_seconds = voices * seconds;
  state.counters["voice_s_per_cpu_ms"] = voice_seconds / (1e3 * ours);
  state.counters["plain_voice_s_per_cpu_ms"] = voice_seconds / (1e3 * plain);
  state.counters["speed_vs_plain"] = plain / ours;
}
BENCHMARK(BM_MixerRenderOneSecond)->Args({64, 1})->Args({64, 2})->Unit(benchmark::kMillisecond);

// Latency inside the mixer: a Play pushed now is heard from which frame of the next quantum?
void BM_PushToFirstSample(benchmark::State& state) {
  const host::ClipRef clip = host::make_tone("bench", 1.0, 440.0, 0.5F);
  Mixer mixer;
  std::vector<float> out(static_cast<std::size_t>(host::kRenderQuantum) * 2);
  std::size_t worst = 0;
  for (auto _ : state) {
    mixer.push({MixCommand::Kind::StopAll});
    mixer.push({MixCommand::Kind::Play, 1, clip.get(), 1.0F});
    mixer.render(out.data(), out.size() / 2);
    const auto first = std::find_if(out.begin(), out.end(), [](float s) { return s != 0.0F; });
    worst = std::max(worst, static_cast<std::size_t>(first - out.begin()) / 2);  // in frames
  }
  state.counters["first_sample_index"] = static_cast<double>(worst);
}
BENCHMARK(BM_PushToFirstSample);

}  // namespace
