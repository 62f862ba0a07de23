#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// One second of 48 kHz stereo in render quanta, with state.range(0) voices requested. Clips last 3 s
// so none ends during the second; every iteration restarts them.
void BM_MixerRenderOneSecond(benchmark::State& state) {
  const int requested = static_cast<int>(state.range(0));
  std::vector<host::ClipRef> clips;
  for (int k = 0; k < requested; ++k) {
    clips.push_back(host::make_tone("bench", 3.0, 220.0 + 7.0 * k, 0.5F));
  }
  Mixer mixer;
  std::vector<float> out(static_cast<std::size_t>(host::kRenderQuantum) * 2);
  constexpr int kQuanta = host::kMixRate / host::kRenderQuantum;
  int mixed = 0;
  const double cpu_start = thread_cpu_seconds();
  for (auto _ : state) {
    mixer.push({MixCommand::Kind::StopAll});
    for (int k = 0; k < requested; ++k) {
      mixer.push({MixCommand::Kind::Play, static_cast<std::uint32_t>(k),
                  clips[static_cast<std::size_t>(k)].get(), 1.0F});
    }
    for (int q = 0; q < kQuanta; ++q) {
      mixer.render(out.data(), out.size() / 2);
      benchmark::DoNotOptimize(out.data());
    }
    mixed = mixer.active_voices();  // still sounding at the end of the second
  }
  const double cpu = thread_cpu_seconds() - cpu_start;
  state.counters["voices_mixed"] = mixed;
  // CPU time per second of audio, in percent (the goal is under 1).
  state.counters["pct_of_realtime"] = 100.0 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixerRenderOneSecond)->Arg(64)->Unit(benchmark::kMillisecond);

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
