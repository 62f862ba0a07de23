#pragma once

// MIDI in: a real keyboard's notes play the keys (or the drum pads) of the screen in use, as fingers do.
//
// A note on is a press at the centre of the key object tagged "Key_<note>", routed like a touch, so the
// lessons, the effects and the child lock see a press (in an easy lesson the touch area over the keys takes
// it and plays the song's next note); its note off is the release. Notes outside G2..F4 fold by octaves
// into the keyboard. On the drum screen notes play the pads by the General MIDI drum map, whatever the
// channel, so a plain keyboard drums too; elsewhere channel 10 (the drum channel) plays nothing. The
// velocity travels with the press as the note's volume. The sustain pedal holds the pressed keys (their
// pictures, and a lesson's wait for the release) until it lifts.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "drums/drums_se_maneger.h"
#include "host/world.h"
#include "keyboard/key_range.h"

namespace design {

inline constexpr int kDrumChannel = 9;  // channel 10, counted from 0

// The key's note name ("C3S") of a MIDI note, folded.
std::string_view key_name_of(int midi_note);
// The volume of a note struck at `velocity` (1..127): 1 at 64, today's level; below it a square law (32 is
// a quarter, -12 dB), above it in proportion (127 is about +6 dB).
float velocity_volume(int velocity);
// The drum pad of a General MIDI percussion key, when the kit has one like it.
std::optional<DrumsSeManeger::DrNote> drum_of_gm_key(int key);

class MidiKeys {
 public:
  static constexpr int kMaxDevices = 256;

  explicit MidiKeys(host::World& world) : world_(world) {}

  // One complete channel message from a device (0 .. kMaxDevices-1), as Web MIDI and the ALSA sequencer
  // deliver them: note on and off, the sustain pedal (controller 64), all notes off (123) and all sound
  // off (120). Anything else, a short message or a stray data byte, is ignored.
  void message(int device, std::span<const std::uint8_t> bytes);
  void note_on(int device, int channel, int note, int velocity);
  void note_off(int device, int channel, int note);
  void pedal(int device, int channel, bool down);
  // The device went away: every key it holds lets go now, held by the pedal or not.
  void device_gone(int device);
  // Lets go of everything (the program loses its input, a test ends).
  void release_all();

  // How many notes hold a press now (down, or kept down by the pedal).
  std::size_t held() const { return held_.size(); }

 private:
  struct Held {
    int device = 0;
    int channel = 0;
    bool sustained = false;  // its note off came while the pedal was down
  };
  // The press of each (device, channel, note) is a pointer of its own, below the touch pointers (0 and up).
  static int pointer_of(int device, int channel, int note) {
    return -1 - ((device * 16 + channel) * 128 + note);
  }
  // Where a note presses on the screen in use, or nothing.
  std::optional<host::Vec2> target_of(int channel, int note) const;
  void let_go(int pointer);

  host::World& world_;
  std::map<int, Held> held_;              // by pointer
  std::set<std::pair<int, int>> pedals_;  // (device, channel) with the sustain pedal down
};

}  // namespace design
