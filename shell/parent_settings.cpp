#include "shell/parent_settings.h"

#include "host/mixer.h"
#include "host/run_local.h"
#include "host/world.h"
#include "shell/child_lock.h"

namespace parent {
namespace {

host::RunLocal<Settings> g_settings{Settings{}};

int valid_step(int step) { return step >= 0 && step < static_cast<int>(kVolumeCaps.size()) ? step : 0; }

}  // namespace

const Settings& settings() { return *g_settings; }

void set_locked(bool locked) { g_settings->locked = locked; }

float master_gain(int step) {
  return host::Mixer::kDefaultMasterGain * kVolumeCaps[static_cast<std::size_t>(valid_step(step))];
}

void set_volume_step(host::World& world, int step) {
  g_settings->volume_step = valid_step(step);
  world.audio().set_master_gain(master_gain(g_settings->volume_step));
}

bool press_allowed(host::Object handler) {
  return !g_settings->locked || handler.get<LockGuard>() == nullptr;
}

}  // namespace parent
