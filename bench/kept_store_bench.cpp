#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "host/audio_clip.h"
#include "keyboard/key_table.h"
#include "shell/kept_data.h"

// The sizes of what the family keeps: one take of a given number of presses (a child's short tune of 20,
// the recorder's most, 500), and the whole takes file with twelve of them; with the time to write and
// read it back. Presses walk the 23 keys at uneven gaps, as a child plays: 500 of them in about 50 s, inside
// the recorder's minute (the gaps' lengths set the bytes each time takes).
namespace {

void fill(KeptData& d, int takes, int presses) {
  d.seed(7);
  for (int n = 0; n < takes; ++n) {
    KeptTake& t = d.make_take("piano", 0);
    std::uint64_t clock = 0;
    for (int i = 0; i < presses; ++i) {
      const KeyInfo& k = all_keys()[static_cast<std::size_t>(i * 7 + n) % all_keys().size()];
      clock += 1200 + static_cast<std::uint64_t>((i * 997) % 3000);
      t.take.events.push_back(
          {.press = true, .key = std::string(k.tag), .note = i % 23, .frame = clock / 1600, .clock = clock});
      clock += 600 + static_cast<std::uint64_t>((i * 131) % 3000);
      t.take.events.push_back(
          {.press = false, .key = std::string(k.tag), .note = i % 23, .frame = clock / 1600, .clock = clock});
    }
  }
}

void BM_KeptTakesFile(benchmark::State& state) {
  const int takes = static_cast<int>(state.range(0));
  const int presses = static_cast<int>(state.range(1));
  KeptData d;
  fill(d, takes, presses);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const kept::Bytes file = d.file_of(kept::KeptKind::Takes);
    KeptData back;
    back.load_file(kept::KeptKind::Takes, file);
    bytes = file.size();
    benchmark::DoNotOptimize(back.shelf().takes().size());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_take"] = static_cast<double>(bytes) / takes;
  const auto& events = d.shelf().takes().front().take.events;
  state.counters["take_seconds"] = static_cast<double>(events.back().clock) / host::kMixRate;
}
BENCHMARK(BM_KeptTakesFile)->Args({1, 20})->Args({1, 500})->Args({12, 20})->Args({12, 500});

// The whole store at its fullest: twelve takes of 500 presses and a sticker for every lesson (eight songs'
// easy and normal key lessons, two star lessons), as the desktop's files or the page's records hold it.
void BM_KeptWholeStore(benchmark::State& state) {
  KeptData d;
  fill(d, 12, 500);
  for (std::int32_t song = 1; song <= 8; ++song) {
    d.lesson_finished(LessonKind::KeyEasy, song);
    d.lesson_finished(LessonKind::KeyNormal, song);
  }
  d.lesson_finished(LessonKind::Star, 1);
  d.lesson_finished(LessonKind::Star, 2);
  std::size_t takes = 0;
  std::size_t stickers = 0;
  for (auto _ : state) {
    takes = d.file_of(kept::KeptKind::Takes).size();
    stickers = d.file_of(kept::KeptKind::Stickers).size();
    benchmark::DoNotOptimize(takes + stickers);
  }
  state.counters["takes_bytes"] = static_cast<double>(takes);
  state.counters["stickers_bytes"] = static_cast<double>(stickers);
  state.counters["store_bytes"] = static_cast<double>(takes + stickers);
  state.counters["sticker_records"] = static_cast<double>(d.stickers().stickers().size());
}
BENCHMARK(BM_KeptWholeStore);

}  // namespace
