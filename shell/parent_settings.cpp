#include "shell/parent_settings.h"

#include <utility>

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

void set_volume_step(host::World& world, int step) {
  Settings& s = g_settings.in(world);
  s.volume_step = valid_step(step);
  world.audio().set_master_gain(master_gain(s.volume_step));
}

void ask_midi(const host::World& world) { ++g_settings.in(world).midi_asks; }

int take_midi_asks(const host::World& world) {
  Settings& s = g_settings.in(world);
  const int asks = s.midi_asks;
  s.midi_asks = 0;
  return asks;
}

void set_midi_state(const host::World& world, MidiState state) { g_settings.in(world).midi = state; }

void ask_song_file(const host::World& world) { ++g_settings.in(world).song_file_asks; }

int take_song_file_asks(const host::World& world) {
  Settings& s = g_settings.in(world);
  const int asks = s.song_file_asks;
  s.song_file_asks = 0;
  return asks;
}

void set_song_line(const host::World& world, std::string line) {
  g_settings.in(world).song_line = std::move(line);
}

const char* midi_line(MidiState state) {
  switch (state) {
    case MidiState::On:
      return "MIDI オン  MIDI on";
    case MidiState::Refused:
      return "MIDI 拒否  MIDI refused";
    case MidiState::Missing:
      return "MIDI 非対応  No MIDI input here";
    case MidiState::NotAsked:
      break;
  }
  return "";
}

bool press_allowed(host::Object handler) {
  const host::World* world = handler.world();
  return world == nullptr || !g_settings.in(*world).locked || handler.get<LockGuard>() == nullptr;
}

}  // namespace parent
