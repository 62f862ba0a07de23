// What a parent sets for the whole run: the child lock, the volume cap and the play-time limit.
#pragma once

#include <array>
#include <string>

#include "host/object.h"

namespace host {
class World;
}

// What a parent sets for the whole run: the child lock, the volume cap and the play-time limit. The values
// outlive every scene and start from the defaults in each run; a front end that keeps them between runs
// sets them at start.
namespace parent {

// The volume cap's steps, loudest first: a share of the mixer's default master gain, down to -20 dB.
inline constexpr std::array<float, 6> kVolumeCaps{1.0F, 0.7F, 0.5F, 0.35F, 0.2F, 0.1F};
// The play-time limit's steps in minutes; 0 (the first) is no limit.
inline constexpr std::array<int, 4> kPlayLimitMinutes{0, 10, 20, 30};
// When the play time has run out, the sound fades out over this many seconds.
inline constexpr double kRestFadeSeconds = 2.0;

// Where the front end's MIDI input stands, for the parents' panel to show in one line.
enum class MidiState { NotAsked, On, Refused, Missing };

struct Settings {
  bool locked = false;
  int volume_step = 0;      // index into kVolumeCaps
  int play_limit_step = 0;  // index into kPlayLimitMinutes
  float volume_limit = 1;   // a front end's ceiling over every step (the desktop's --volume), 0 to 1
  MidiState midi = MidiState::NotAsked;
  int midi_asks = 0;       // presses of the panel's MIDI button the front end has not taken yet
  int song_file_asks = 0;  // the same for its song-file button
  std::string song_line;   // what came of the last song file, for the parent
};

// The play time of the run: counted while a limit is set, from the moment it was set or the last rest
// ended; once it reaches the limit the toy rests until a grown-up passes the gate.
struct PlayClock {
  double played = 0;     // seconds since the limit was set or the last rest ended
  bool resting = false;  // the limit ran out
  double fade = 0;       // share of the volume left while the rest begins: 1 down to 0
};

// The settings of `world`'s run.
const Settings& settings(const host::World& world);

void set_locked(const host::World& world, bool locked);
// Sets the step and sends the matching master gain to the mixer. A step outside kVolumeCaps reads as 0.
void set_volume_step(host::World& world, int step);
// Sets the front end's ceiling (a share of the mixer's default gain, clamped to 0..1) and sends the master
// gain of the current step under it: no step then raises the gain past the ceiling.
void set_volume_limit(host::World& world, float share);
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
// Sets the limit (a step outside kPlayLimitMinutes reads as 0, none) and starts the play time afresh.
void set_play_limit_step(host::World& world, int step);

const PlayClock& play_clock(const host::World& world);
// Counts `dt` seconds of play; when the limit runs out the rest begins and the volume fades to silence.
// Returns true in the step where the fade has ended (the caller then stops what still plays).
bool advance_play_clock(host::World& world, double dt);
// A grown-up passed the gate: the volume comes back and the play time starts again.
void end_rest(host::World& world);
// Puts back the play time a front end kept from an earlier run, after the limit is set (setting the limit
// starts the time afresh). A kept rest goes on at once in silence, its fade already over, so a reload or a
// restart does not end it; only the gate does. A negative or not-finite time reads as none played.
void restore_play_clock(host::World& world, double played, bool resting);

// The press filter of a World: with the lock on, presses on objects marked with a LockGuard are swallowed.
bool press_allowed(host::Object handler);

}  // namespace parent
