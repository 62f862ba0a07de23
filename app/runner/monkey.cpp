#include "app/runner/monkey.h"

#include <array>
#include <set>

#include "design/install.h"
#include "host/headless.h"
#include "shell/scene_navigation.h"

namespace app {

namespace {

constexpr int kPointers = 5;
// Far more than any screen holds: more means clones that never remove themselves.
constexpr std::size_t kObjectLimit = 20000;

using NavigatorHandler = void (SceneC::*)();
using SmallNavigatorHandler = void (SceneC01::*)();
constexpr std::array<NavigatorHandler, 11> kSceneC{&SceneC::ONTitle,   &SceneC::ONScene1,  &SceneC::ONScene2,
                                                   &SceneC::ONScene3,  &SceneC::ONSceneA1, &SceneC::ONSceneA2,
                                                   &SceneC::ONSceneA3, &SceneC::ONSceneA4, &SceneC::ONSceneB1,
                                                   &SceneC::ONSceneL1, &SceneC::ONSceneT1};
constexpr std::array<SmallNavigatorHandler, 6> kSceneC01{&SceneC01::ONTitle,   &SceneC01::ONScene1,
                                                         &SceneC01::ONSceneA2, &SceneC01::ONSceneA3,
                                                         &SceneC01::ONSceneA4, &SceneC01::ONSceneB1};

}  // namespace

MonkeyReport run_monkey(long long events, std::uint64_t seed,
                        std::function<host::ClipRef(std::string_view)> clips) {
  MonkeyReport report;
  host::HeadlessHost h;
  h.set_seed(seed);
  h->device().log_sink = nullptr;  // a long run would only fill memory with diagnostics
  host::Random dice(seed ^ 0x5eedULL);
  design::install(h.world(), std::move(clips));
  h->load_scene_now(design::kFirstScene);
  std::set<std::string> scenes{h->scene_name()};
  std::array<bool, kPointers> down{};
  const host::Camera& camera = h->camera();
  const float half_width = camera.half_height * camera.screen_width / camera.screen_height;

  for (long long i = 0; i < events && report.failure.empty(); ++i) {
    const int roll = dice.range(0, 100);
    const int pointer = dice.range(0, kPointers);
    if (roll < 35) {
      if (down[pointer]) {
        h.release(pointer);
      }
      const float x = (static_cast<float>(dice.range(0, 10001)) / 10000.0F * 2 - 1) * half_width;
      const float y = (static_cast<float>(dice.range(0, 10001)) / 10000.0F * 2 - 1) * camera.half_height;
      h.press_at({x, y}, pointer);
      down[pointer] = true;
    } else if (roll < 60) {
      h.release(pointer);
      down[pointer] = false;
    } else if (roll < 63) {
      h.press_space();
    } else if (roll < 93) {
      h.step(dice.range(1, 6));
    } else {
      // Every navigation handler of whichever navigator the scene carries.
      if (auto* nav = h->find_component<SceneC>()) {
        (nav->*kSceneC[static_cast<std::size_t>(dice.range(0, static_cast<int>(kSceneC.size())))])();
      } else if (auto* small = h->find_component<SceneC01>()) {
        (small->*kSceneC01[static_cast<std::size_t>(dice.range(0, static_cast<int>(kSceneC01.size())))])();
      }
      h.step();
    }
    ++report.events;
    scenes.insert(h->scene_name());
    report.most_live_objects = std::max(report.most_live_objects, h->live_object_count());
    if (report.most_live_objects > kObjectLimit) {
      report.failure = "more than " + std::to_string(kObjectLimit) + " live objects in " + h->scene_name();
    }
    if (h.output_had_non_finite() || h.output_peak() > 1.0F) {
      report.failure = "audio output left [-1, 1] in " + h->scene_name();
    }
  }
  report.scenes_visited = static_cast<int>(scenes.size());
  report.most_voices = h->audio().mixer().peak_voices();
  return report;
}

}  // namespace app
