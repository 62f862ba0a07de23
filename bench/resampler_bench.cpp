#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/resampler.h"
#include "host/audio_clip.h"

namespace {

// A device at 44.1 kHz gets a copy of each clip as a screen first asks for it (the bank is at 48 kHz), so
// a screen of keys waits for its clips' copies as it opens. One second of a mono and of a stereo clip;
// the counter is seconds of clip made per second.
void BM_ResampleOneSecondTo44100(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const host::ClipRef tone = host::make_tone("bench", 1.0, 440.0, 0.5F);
  auto clip = std::make_shared<host::AudioClip>();
  clip->channels = channels;
  for (const std::int16_t s : tone->pcm) {
    for (int c = 0; c < channels; ++c) {
      clip->pcm.push_back(s);
    }
  }
  // The program keeps one resampler for the run (its filter is made once).
  const desktop::Resampler resampler(48000, 44100);
  const std::size_t frames = resampler.output_frames(clip->frames());
  std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
  for (auto _ : state) {
    resampler.run(clip->pcm.data(), clip->frames(), channels, out.data(), 0, frames);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of clip made per second of one thread.
  state.counters["times_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResampleOneSecondTo44100)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
