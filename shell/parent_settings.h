#pragma once

#include <array>
#include <string>

#include "host/object.h"

namespace host {
class World;
}

// What a parent sets for the whole run: the child lock and the volume cap. The values outlive every scene
// and start from the defaults in each run; a front end that keeps them between runs sets them at start.
namespace parent {

// The volume cap's steps, loudest first: a share of the mixer's default master gain.
inline constexpr std::array<float, 4> kVolumeCaps{1.0F, 0.7F, 0.5F, 0.35F};

// Where the front end's MIDI input stands, for the parents' panel to show in one line.
enum class MidiState { NotAsked, On, Refused, Missing };

struct Settings {
  bool locked = false;
  int volume_step = 0;  // index into kVolumeCaps
  MidiState midi = MidiState::NotAsked;
  int midi_asks = 0;       // presses of the panel's MIDI button the front end has not taken yet
  int song_file_asks = 0;  // the same for its song-file button
  std::string song_line;   // what came of the last song file, for the parent
};

// The settings of `world`'s run.
const Settings& settings(const host::World& world);

void set_locked(const host::World& world, bool locked);
// Sets the step and sends the matching master gain to the mixer. A step outside kVolumeCaps reads as 0.
void set_volume_step(host::World& world, int step);
// A parent asked for MIDI input from the panel; the front end takes the ask (with the press's user gesture
// still in force) and reports back where it stands.
void ask_midi(const host::World& world);
// How many asks were waiting; they are cleared.
int take_midi_asks(const host::World& world);
void set_midi_state(const host::World& world, MidiState state);
// The same for a song file: the front end opens its file picker and reports the import's line.
void ask_song_file(const host::World& world);
int take_song_file_asks(const host::World& world);
void set_song_line(const host::World& world, std::string line);
// The panel's one line for a state ("" before any ask).
const char* midi_line(MidiState state);
// The master gain of a step (the mixer's default gain times the step's cap).
float master_gain(int step);

// The press filter of a World: with the lock on, presses on objects marked with a LockGuard are swallowed.
bool press_allowed(host::Object handler);

}  // namespace parent
