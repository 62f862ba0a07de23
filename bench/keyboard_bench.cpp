#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/headless.h"
#include "host/world.h"
#include "keyboard/bullete_generator.h"
#include "tests/support/keyboard_scene.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// One frame step of a keyboard scene (23 KeyDown keys, a note player, an effect spawner) with
// state.range(0) live effect clones. The clones are kind-1 shots thrown by the spawner itself,
// then lowered to world y -1000: rising 0.2 a frame, they stay alive (and do their full per-frame
// work: move, height test) for 5000 frames, more than the fixed 4000 iterations measured. The
// count is checked at the end.
void BM_FrameStep(benchmark::State& state) {
  const auto wanted = static_cast<std::size_t>(state.range(0));
  host::World world;
  starkeys_test::KeyboardScene kb =
      starkeys_test::build_keyboard_scene(world, starkeys_test::KeyboardOptions{.bullet_type = 1});
  world.step(kFrame);
  for (std::size_t i = 0; i < wanted; ++i) {
    kb.generator->PlayNote(static_cast<BulleteGenerator::Note>(i % BulleteGenerator::kNoteCount));
  }
  for (host::Object clone : starkeys_test::effect_clones(kb)) {
    const host::Vec3 p = clone.position();
    clone.set_position({p.x, -1000.0F, 0.0F});
  }
  world.step(kFrame);  // the clones start
  for (auto _ : state) {
    world.step(kFrame);
  }
  const std::size_t live = starkeys_test::effect_clones(kb).size();
  if (live != wanted) {
    state.SkipWithError("effect clones did not stay alive");
  }
  state.counters["live_effects"] = static_cast<double>(live);
  state.counters["objects"] = static_cast<double>(world.live_object_count());
}
BENCHMARK(BM_FrameStep)->Arg(0)->Arg(100)->Arg(1000)->Iterations(4000)->Unit(benchmark::kMicrosecond);

// From a press injected into the host at a key (through the normal routing) to the first non-zero
// sample of its note in the mixer's output, rendered in 128-frame quanta at 48 kHz as a front
// end's audio callback would. `frames_after_boundary` counts output frames from the first quantum
// rendered after the press to the note's first sound (less the silent lead-in of the clip itself,
// zero for the scene's clips); `quanta_waited` counts whole quanta rendered before the note.
void BM_PressToSound(benchmark::State& state) {
  host::World world;
  starkeys_test::KeyboardScene kb = starkeys_test::build_keyboard_scene(world);
  world.step(kFrame);  // start: the note player takes its audio source
  host::Mixer& mixer = world.audio().mixer();
  host::AudioSource* source = kb.note_player.get<host::AudioSource>();
  std::vector<float> out(static_cast<std::size_t>(host::kRenderQuantum) * 2);
  constexpr int kMaxQuanta = 64;

  double worst_frames = 0;
  double worst_quanta = 0;
  std::size_t next_key = 0;
  bool missed = false;
  for (auto _ : state) {
    const std::size_t row = next_key++ % kb.keys.size();
    const host::Object key = kb.keys[row];
    world.press_world(host::centre_of(key));
    // The clip's own lead-in: frames before its first non-zero sample.
    const host::ClipRef& clip = *kb.sound->clip_for(static_cast<SoundManager::Note>(row));
    std::size_t lead_in = 0;
    while (lead_in < clip->frames() && clip->pcm[lead_in * static_cast<std::size_t>(clip->channels)] == 0) {
      ++lead_in;
    }
    long first = -1;
    for (int q = 0; q < kMaxQuanta && first < 0; ++q) {
      mixer.render(out.data(), host::kRenderQuantum);
      for (int f = 0; f < host::kRenderQuantum; ++f) {
        const std::size_t i = static_cast<std::size_t>(f) * 2;
        if (out[i] != 0.0F || out[i + 1] != 0.0F) {
          first = static_cast<long>(q) * host::kRenderQuantum + f;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
    if (first < 0) {
      missed = true;
      break;
    }
    const double frames = static_cast<double>(first) - static_cast<double>(lead_in);
    worst_frames = std::max(worst_frames, frames);
    worst_quanta = std::max(worst_quanta, std::floor(static_cast<double>(first) / host::kRenderQuantum));
    // Back to silence for the next press.
    state.PauseTiming();
    world.release();
    source->stop();
    mixer.render(out.data(), host::kRenderQuantum);
    state.ResumeTiming();
  }
  if (missed) {
    state.SkipWithError("the note never sounded");
  }
  state.counters["frames_after_boundary"] = worst_frames;
  state.counters["quanta_waited"] = worst_quanta;
  state.counters["latency_ms_at_48k"] = 1000.0 * worst_frames / host::kMixRate;
}
BENCHMARK(BM_PressToSound)->Unit(benchmark::kMicrosecond);

}  // namespace
