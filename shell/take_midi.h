// A child's tune as a MIDI file a parent can send.
#pragma once

// A kept take as a Standard MIDI File, for a parent to send: format 0, one track, 960 ticks a quarter note
// at 120 beats a minute, so a tick is 25 audio frames at 48 kHz and every note lands on the tick of its
// recorded clock (rounded to the nearest). The voice is the take's General MIDI program on channel 1;
// notes are the keys' pitches (middle C, C4, is 60), velocity 100; a press the take never released ends
// at the take's last event.

#include <cstdint>
#include <string_view>

#include "shell/kept_bytes.h"
#include "shell/take.h"

constexpr std::uint16_t kMidiTicksPerQuarter = 960;
constexpr std::uint32_t kMidiTempo = 500000;  // microseconds a quarter note: 120 a minute
constexpr std::uint64_t kFramesPerMidiTick = 25;

// The General MIDI program (0-based) of a voice: piano 0 (acoustic grand), grand 1 (bright acoustic),
// epiano 4 (electric piano 1), organ 19 (church organ); another voice plays as a piano.
std::uint8_t gm_program(std::string_view voice);
// The MIDI note of a key tag ("Key_C3" 48, "Key_A2S" 46), or -1.
int midi_note(std::string_view key_tag);

kept::Bytes take_to_midi(const Take& take);
