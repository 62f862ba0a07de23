#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "design/art/gate_art.h"
#include "design/art/kit.h"
#include "design/art/parent_art.h"

namespace {

// Every picture of the catalogue drawn once, as a first visit draws a screen's pictures when it opens (the
// title and the piano screen are most of the catalogue's cost). Prints the pixels drawn, and a hash of all
// of them, so a faster drawing can be shown to give the very same pixels.
void BM_DrawEveryPicture(benchmark::State& state) {
  design::art::PictureTable table;
  for (const auto add :
       {design::art::add_key_pictures, design::art::add_effect_pictures, design::art::add_star_pictures,
        design::art::add_card_pictures, design::art::add_button_pictures, design::art::add_panel_pictures,
        design::art::add_drum_pictures, design::art::add_scenery_pictures, design::art::add_song_pictures}) {
    add(table);
  }
  double pixels = 0;
  std::uint64_t hash = 0;
  for (auto _ : state) {
    pixels = 0;
    hash = 1469598103934665603ULL;  // FNV-1a
    for (const std::string& name : table.names) {
      const design::art::PictureEntry* e = table.find(name);
      if (e == nullptr || !e->make) {
        continue;  // an alias of a texture drawn under another name
      }
      const auto texture = e->make().texture(name);
      pixels += static_cast<double>(texture->width) * texture->height;
      for (const std::uint8_t b : texture->rgba) {
        hash = (hash ^ b) * 1099511628211ULL;
      }
    }
    benchmark::DoNotOptimize(hash);
  }
  // The parents' and the gate's pictures join the hash (drawn once, after the timed loop: they are kept for the run).
  for (const auto& [names, draw] : {std::pair{&design::parent_picture_names(), &design::parent_picture},
                                    std::pair{&design::gate_picture_names(), &design::gate_picture}}) {
    for (const std::string& name : *names) {
      const host::PictureRef p = draw(name);
      if (p && p->texture) {
        for (const std::uint8_t b : p->texture->rgba) {
          hash = (hash ^ b) * 1099511628211ULL;
        }
      }
    }
  }
  state.counters["pixels"] = pixels;
  char label[32];
  std::snprintf(label, sizeof label, "pixels hash %016llx", static_cast<unsigned long long>(hash));
  state.SetLabel(label);
}
BENCHMARK(BM_DrawEveryPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
