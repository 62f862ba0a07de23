/*
 * Turns a take into the bytes of a MIDI file. take_to_midi maps each key tag to a note and each
 * audio clock to a tick counted from the first event, closes notes left sounding, and sorts the
 * result. It then writes the track as steps from one tick to the next, and last the file header
 * and the finished track behind its length.
 */
#include "shell/take_midi.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct MidiEvent {
  std::uint64_t tick;
  int order;  // at one tick: releases, then presses, then the ends of notes never released
  std::uint8_t status;
  std::uint8_t note;
  std::uint8_t velocity;
};

// Adding half a tick (12 frames) before dividing rounds to the nearest: 37 frames give 49 / 25 =
// 1, 38 give 50 / 25 = 2. The clock must not be before first, or the unsigned difference wraps.
std::uint64_t tick_of(std::uint64_t clock, std::uint64_t first) {
  return (clock - first + kFramesPerMidiTick / 2) / kFramesPerMidiTick;
}

void delta(kept::ByteWriter& w, std::uint64_t v) {
  // Variable-length quantity, high groups first.
  std::uint8_t groups[10];
  // Seven bits are taken at a time, lowest first, then written in reverse, with the top bit set on
  // each byte but the last. 960 splits into 64 and 7 and is written as 0x87 0x40.
  int n = 0;
  do {
    groups[n++] = static_cast<std::uint8_t>(v & 0x7FU);
    v >>= 7;
  } while (v != 0 && n < 4);
  while (n-- > 0) {
    w.u8(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80U : 0U)));
  }
}

void be32(kept::ByteWriter& w, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    w.u8(static_cast<std::uint8_t>(v >> shift));
  }
}

}  // namespace

std::uint8_t gm_program(std::string_view voice) {
  if (voice == "grand") return 1;
  if (voice == "epiano") return 4;
  if (voice == "organ") return 19;
  return 0;
}

int midi_note(std::string_view tag) {
  constexpr std::string_view kPrefix = "Key_";
  // Two characters must follow the prefix, so name[0] and name.back() below exist.
  if (tag.substr(0, kPrefix.size()) != kPrefix || tag.size() < kPrefix.size() + 2) {
    return -1;
  }
  std::string_view name = tag.substr(kPrefix.size());
  static const std::map<char, int> kSemitone{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  const auto letter = kSemitone.find(name[0]);
  const bool sharp = name.back() == 'S';
  if (sharp) {
    name.remove_suffix(1);
  }
  if (letter == kSemitone.end() || name.size() != 2 || name[1] < '0' || name[1] > '8') {
    return -1;
  }
  // Octave 4 starts at 12 * 5 = 60. "Key_A2S" loses its S and gives 12 * 3 + 9 + 1 = 46.
  return 12 * (name[1] - '0' + 1) + letter->second + (sharp ? 1 : 0);
}

kept::Bytes take_to_midi(const Take& take) {
  std::vector<MidiEvent> events;
  const std::uint64_t first = take.events.empty() ? 0 : take.events.front().clock;
  std::map<int, int> held;  // note -> presses not yet released
  std::uint64_t last = 0;
  for (const TakeEvent& e : take.events) {
    const int note = midi_note(e.key);
    if (note < 0 || note > 127) {
      continue;
    }
    // An event clocked before the first one is moved up to it, which keeps the subtraction in
    // tick_of from wrapping.
    const std::uint64_t tick = tick_of(std::max(e.clock, first), first);
    last = std::max(last, tick);
    const auto n = static_cast<std::uint8_t>(note);
    if (e.press) {
      // A key pressed again while its note still sounds: the old note ends first.
      if (held[note] > 0) {
        events.push_back({tick, 0, 0x80, n, 64});
      }
      // Set to 1 rather than counted up, since the older note was just ended: one release is then
      // enough, and a release with nothing held is dropped.
      held[note] = 1;
      events.push_back({tick, 1, 0x90, n, 100});
    } else if (held[note] > 0) {
      held[note] = 0;
      events.push_back({tick, 0, 0x80, n, 64});
    }
  }
  for (const auto& [note, count] : held) {
    if (count > 0) {
      // Order 2 puts this end after a press at the same last tick, so a note begun by the final
      // event is still closed.
      events.push_back({last, 2, 0x80, static_cast<std::uint8_t>(note), 64});
    }
  }
  // The steps written below are unsigned differences, so ticks must never fall. At equal ticks the
  // order field puts the release of a repeated key before its new press.
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  kept::ByteWriter track;
  delta(track, 0);
  // The tempo event carries its value in three bytes, high byte first: 500000 is 0x07A120, written
  // 07 A1 20.
  track.raw(std::vector<std::uint8_t>{0xFF, 0x51, 0x03, static_cast<std::uint8_t>(kMidiTempo >> 16),
                                      static_cast<std::uint8_t>(kMidiTempo >> 8),
                                      static_cast<std::uint8_t>(kMidiTempo)});
  delta(track, 0);
  track.u8(0xC0);
  track.u8(gm_program(take.voice));
  std::uint64_t at = 0;
  for (const MidiEvent& e : events) {
    delta(track, e.tick - at);
    at = e.tick;
    track.u8(e.status);
    track.u8(e.note);
    track.u8(e.velocity);
  }
  delta(track, 0);
  track.raw(std::vector<std::uint8_t>{0xFF, 0x2F, 0x00});

  kept::ByteWriter file;
  file.raw(std::vector<std::uint8_t>{'M', 'T', 'h', 'd'});
  be32(file, 6);
  file.raw(std::vector<std::uint8_t>{0, 0, 0, 1, static_cast<std::uint8_t>(kMidiTicksPerQuarter >> 8),
                                     static_cast<std::uint8_t>(kMidiTicksPerQuarter & 0xFF)});
  file.raw(std::vector<std::uint8_t>{'M', 'T', 'r', 'k'});
  // The length stands before the track's bytes, which is why the track is built in its own writer
  // first.
  be32(file, static_cast<std::uint32_t>(track.bytes().size()));
  file.raw(track.bytes());
  return file.take();
}
