#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "scenery/raycast_mask.h"

// Allocation counting for the whole program: a thin wrapper around malloc that counts only while
// `g_counting` is set. Every other benchmark allocates through it unchanged.
namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_allocations{0};

void* counted_malloc(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* counted_aligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(a, size == 0 ? a : (size + a - 1) / a * a);
}

// Out of line, so that the compiler does not pair an inlined free with an operator new it can see.
[[gnu::noinline]] void counted_free(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = counted_malloc(size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = counted_aligned(size, align)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }

namespace {

// A masked 256 x 256 button on the screen layer, its picture a disc: opaque inside, clear outside.
struct MaskedScreen {
  host::HeadlessHost h;
  host::Object button;
  RaycastMask* mask = nullptr;

  explicit MaskedScreen(host::ImageType type) {
    auto texture = std::make_shared<host::Texture>();
    texture->width = 256;
    texture->height = 256;
    texture->rgba.assign(std::size_t{256} * 256 * 4, 255);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const int dx = x - 128;
        const int dy = y - 128;
        texture->rgba[(static_cast<std::size_t>(y) * 256 + x) * 4 + 3] =
            dx * dx + dy * dy < 120 * 120 ? 255 : 0;
      }
    }
    h->build([&](host::World& w) {
      host::Object canvas = w.create("Canvas");
      canvas.set_local_scale({0.01F, 0.01F, 0.01F});
      button = w.create("Button", canvas);
      button.add<host::LayoutRect>().size = {300, 300};
      auto& image = button.add<host::Image>();
      image.type = type;
      image.picture = host::make_picture("disc", texture, {40, 40, 40, 40});
      mask = &button.add<RaycastMask>();
    });
    h.step();
  }
};

// Screen points over the button, inside and outside the disc.
std::vector<host::Vec2> press_points(const host::World& w) {
  std::vector<host::Vec2> points;
  for (int i = 0; i < 64; ++i) {
    const float fx = -1.45F + 2.9F * static_cast<float>((i * 37) % 64) / 63.0F;
    const float fy = -1.45F + 2.9F * static_cast<float>((i * 11) % 64) / 63.0F;
    points.push_back(w.camera().world_to_screen({fx, fy}));
  }
  return points;
}

// One alpha hit test as press routing calls it; arg 0 = stretched image, 1 = nine-slice image.
void BM_AlphaHitTest(benchmark::State& state) {
  MaskedScreen s(state.range(0) == 0 ? host::ImageType::Simple : host::ImageType::Sliced);
  const std::vector<host::Vec2> points = press_points(s.h.world());
  const host::Camera* camera = &s.h->camera();
  std::size_t k = 0;
  std::int64_t hits = 0;
  std::int64_t tests = 0;
  const std::int64_t before = g_allocations.load();
  for (auto _ : state) {
    g_counting.store(true, std::memory_order_relaxed);
    const bool hit = s.mask->hit_test(points[k], camera);
    g_counting.store(false, std::memory_order_relaxed);
    benchmark::DoNotOptimize(hit);
    hits += hit ? 1 : 0;
    ++tests;
    k = (k + 1) % points.size();
  }
  const std::int64_t allocations = g_allocations.load() - before;
  state.counters["allocs_per_test"] = static_cast<double>(allocations) / static_cast<double>(tests);
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(tests);
}
BENCHMARK(BM_AlphaHitTest)->Arg(0)->Arg(1);

// The host's whole press resolution over the masked button, for comparison with the test alone.
void BM_PressRoutingOverMaskedImage(benchmark::State& state) {
  MaskedScreen s(host::ImageType::Simple);
  const std::vector<host::Vec2> points = press_points(s.h.world());
  std::size_t k = 0;
  std::int64_t tests = 0;
  const std::int64_t before = g_allocations.load();
  for (auto _ : state) {
    const host::Vec2 world = s.h->camera().screen_to_world(points[k]);
    g_counting.store(true, std::memory_order_relaxed);
    const host::Object hit = s.h->hit_test_world(world);
    g_counting.store(false, std::memory_order_relaxed);
    benchmark::DoNotOptimize(hit);
    ++tests;
    k = (k + 1) % points.size();
  }
  const std::int64_t allocations = g_allocations.load() - before;
  state.counters["allocs_per_press"] = static_cast<double>(allocations) / static_cast<double>(tests);
}
BENCHMARK(BM_PressRoutingOverMaskedImage);

}  // namespace
