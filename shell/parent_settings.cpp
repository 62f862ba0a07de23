#include "shell/parent_settings.h"

#include <algorithm>

#include "host/mixer.h"
#include "host/run_local.h"
#include "host/world.h"
#include "shell/child_lock.h"

namespace parent {
namespace {

host::RunLocal<Settings> g_settings{Settings{}};

int valid_step(int step) { return step >= 0 && step < static_cast<int>(kVolumeCaps.size()) ? step : 0; }

}  // namespace

const Settings& settings(const host::World& world) { return g_settings.in(world); }

void set_locked(const host::World& world, bool locked) { g_settings.in(world).locked = locked; }

float master_gain(int step) {
  return host::Mixer::kDefaultMasterGain * kVolumeCaps[static_cast<std::size_t>(valid_step(step))];
}

namespace {

// The one place the master gain is set: the chosen step, under the front end's ceiling.
void send_master_gain(host::World& world, const Settings& s) {
  world.audio().set_master_gain(
      std::min(master_gain(s.volume_step), host::Mixer::kDefaultMasterGain * s.volume_limit));
}

}  // namespace

void set_volume_step(host::World& world, int step) {
  Settings& s = g_settings.in(world);
  s.volume_step = valid_step(step);
  send_master_gain(world, s);
}

void set_volume_limit(host::World& world, float share) {
  Settings& s = g_settings.in(world);
  s.volume_limit = std::clamp(share, 0.0F, 1.0F);
  send_master_gain(world, s);
}

bool press_allowed(host::Object handler) {
  const host::World* world = handler.world();
  return world == nullptr || !g_settings.in(*world).locked || handler.get<LockGuard>() == nullptr;
}

}  // namespace parent
