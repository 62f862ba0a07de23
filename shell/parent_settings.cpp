/*
 * Holds the parent settings and the play clock of each run, and works out the mixer's master gain
 * from both. Changes to the volume step, the ceiling or the rest end in send_gain, which computes
 * the gain anew from the stored values. The play clock first counts up to the limit, then fades
 * the sound, then stays at rest until end_rest. Asks for MIDI and song files travel the other way,
 * as counts that are handed over and cleared.
 */
#include "shell/parent_settings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "host/mixer.h"
#include "host/run_local.h"
#include "host/world.h"
#include "shell/child_lock.h"

namespace parent {
namespace {

host::RunLocal<Settings> g_settings{Settings{}};
host::RunLocal<PlayClock> g_clock{PlayClock{}};

// An index out of range becomes 0, not the nearest step: 6 gives 0, the loudest cap, rather than
// 5.
int valid_step(int step) { return step >= 0 && step < static_cast<int>(kVolumeCaps.size()) ? step : 0; }
int valid_limit(int step) {
  return step >= 0 && step < static_cast<int>(kPlayLimitMinutes.size()) ? step : 0;
}

// The gain in force: the cap's, times what is left of it while a rest begins.
void send_gain(host::World& world) {
  const PlayClock& clock = g_clock.in(world);
  const float share = clock.resting ? static_cast<float>(clock.fade) : 1.0F;
  const Settings& s = g_settings.in(world);
  // The chosen step under the front end's ceiling: no step raises the gain past it.
  const float capped = std::min(master_gain(s.volume_step), host::Mixer::kDefaultMasterGain * s.volume_limit);
  // With step 2 and a ceiling of 0.3, the smaller share 0.3 wins over 0.5; halfway through the
  // fade the mixer gets 0.15 of its default gain.
  world.audio().set_master_gain(capped * share);
}

}  // namespace

const Settings& settings(const host::World& world) { return g_settings.in(world); }

void set_locked(const host::World& world, bool locked) { g_settings.in(world).locked = locked; }

float master_gain(int step) {
  return host::Mixer::kDefaultMasterGain * kVolumeCaps[static_cast<std::size_t>(valid_step(step))];
}

void set_volume_step(host::World& world, int step) {
  g_settings.in(world).volume_step = valid_step(step);
  send_gain(world);
}

void set_volume_limit(host::World& world, float share) {
  g_settings.in(world).volume_limit = std::clamp(share, 0.0F, 1.0F);
  send_gain(world);
}

void set_play_limit_step(host::World& world, int step) {
  g_settings.in(world).play_limit_step = valid_limit(step);
  // Only the counted time is cleared. A rest already under way goes on, even when the new limit is
  // none.
  g_clock.in(world).played = 0;
}

const PlayClock& play_clock(const host::World& world) { return g_clock.in(world); }

bool advance_play_clock(host::World& world, double dt) {
  PlayClock& clock = g_clock.in(world);
  const int minutes = kPlayLimitMinutes[static_cast<std::size_t>(g_settings.in(world).play_limit_step)];
  if (clock.resting) {
    // The end of the fade was already reported, or the rest was restored in silence, so true is
    // not returned again.
    if (clock.fade <= 0) {
      return false;
    }
    // A dt of 0.5 takes 0.5 / 2.0 = 0.25 off the share, so four such steps end the fade.
    clock.fade = std::max(0.0, clock.fade - dt / kRestFadeSeconds);
    send_gain(world);
    return clock.fade <= 0;
  }
  if (minutes == 0) {
    return false;
  }
  clock.played += dt;
  if (clock.played >= minutes * 60.0) {
    clock.resting = true;
    clock.fade = 1;
  }
  return false;
}

void end_rest(host::World& world) {
  PlayClock& clock = g_clock.in(world);
  // Resetting the whole clock also clears resting, so send_gain no longer applies the fade share.
  clock = PlayClock{};
  send_gain(world);
}

void restore_play_clock(host::World& world, double played, bool resting) {
  PlayClock& clock = g_clock.in(world);
  clock.played = std::isfinite(played) && played > 0 ? played : 0;
  clock.resting = resting;
  clock.fade = 0;
  send_gain(world);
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

// The null check must come first, since the settings are looked up through the world; a handler
// without a world is let through.
bool press_allowed(host::Object handler) {
  const host::World* world = handler.world();
  return world == nullptr || !g_settings.in(*world).locked || handler.get<LockGuard>() == nullptr;
}

}  // namespace parent
