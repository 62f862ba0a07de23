/*
 * Builds MIDI files in memory, malformed ones included, by appending bytes to a vector. A track
 * body is filled first, each event led by its delta time, and closed with append_end; append_chunk
 * then measures it and adds it after the header. The header takes its track count as given, so a
 * test can declare more tracks than follow.
 */
#pragma once

// Standard MIDI Files written byte by byte for the reader's and the import's tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace starkeys_test {

using Bytes = std::vector<std::uint8_t>;

// Taking int lets callers pass expressions such as 0x90 | channel without a cast; each value keeps
// its low eight bits.
inline void append(Bytes& out, std::initializer_list<int> bytes) {
  for (const int b : bytes) {
    out.push_back(static_cast<std::uint8_t>(b));
  }
}
inline void append_be32(Bytes& out, std::uint32_t v) {
  append(out, {static_cast<int>(v >> 24U), static_cast<int>((v >> 16U) & 0xFFU),
               static_cast<int>((v >> 8U) & 0xFFU), static_cast<int>(v & 0xFFU)});
}
// A variable-length quantity.
inline void append_vlq(Bytes& out, std::uint32_t v) {
  // Seven bits go in each byte, lowest first, and the order is reversed at the end, so only the
  // last byte lacks the 0x80 flag. 500 gives 0x74 then 0x83, stored as 0x83 0x74; 0 still gives
  // one byte.
  Bytes rev{static_cast<std::uint8_t>(v & 0x7FU)};
  while ((v >>= 7U) != 0) {
    rev.push_back(static_cast<std::uint8_t>(0x80U | (v & 0x7FU)));
  }
  out.insert(out.end(), rev.rbegin(), rev.rend());
}
inline Bytes header(int format, int tracks, int division) {
  Bytes out{'M', 'T', 'h', 'd'};
  append_be32(out, 6);
  append(out, {format >> 8, format & 0xFF, tracks >> 8, tracks & 0xFF, division >> 8, division & 0xFF});
  return out;
}
inline void append_chunk(Bytes& out, std::string_view id, const Bytes& body) {
  out.insert(out.end(), id.begin(), id.end());
  append_be32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}
// The tempo has three bytes and must stay below 2^24: 500000 becomes 07 A1 20.
inline void append_tempo(Bytes& track, std::uint32_t delta, std::uint32_t micros_per_quarter) {
  append_vlq(track, delta);
  append(track, {0xFF, 0x51, 0x03, static_cast<int>(micros_per_quarter >> 16U),
                 static_cast<int>((micros_per_quarter >> 8U) & 0xFFU),
                 static_cast<int>(micros_per_quarter & 0xFFU)});
}
inline void append_end(Bytes& track, std::uint32_t delta = 0) {
  append_vlq(track, delta);
  append(track, {0xFF, 0x2F, 0x00});
}
// A track of notes one after another, each `ticks` long, on a channel.
inline Bytes melody_track(std::initializer_list<int> keys, int ticks, int channel = 0) {
  Bytes t;
  for (const int k : keys) {
    // Each note starts where the one before ended, so note i, counted from 0, begins at tick i *
    // ticks.
    append_vlq(t, 0);
    append(t, {0x90 | channel, k, 100});
    append_vlq(t, static_cast<std::uint32_t>(ticks));
    append(t, {0x80 | channel, k, 0});
  }
  append_end(t);
  return t;
}

}  // namespace starkeys_test
