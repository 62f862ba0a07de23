#include "shell/song_record.h"

#include <cmath>
#include <cstring>

namespace {

// Titles are cut far shorter when a song is imported; a longer one is not a record of ours.
constexpr std::size_t kMaxKeptTitle = 256;

// Times are kept bit for bit, so a song read back schedules every note on the same frame.
std::uint64_t bits_of(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double double_of(std::uint64_t b) {
  double v = 0;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

}  // namespace

kept::Bytes encode_song(const ImportedSong& s) {
  kept::ByteWriter w;
  w.u64(s.id);
  w.i64(s.added);
  w.text(s.title);
  w.svarint(s.track);
  w.svarint(s.shift);
  w.svarint(s.folded);
  w.varint(s.notes.size());
  for (const SongNote& n : s.notes) {
    w.u64(bits_of(n.start));
    w.u64(bits_of(n.length));
    w.u8(static_cast<std::uint8_t>(n.key));
  }
  return w.take();
}

bool decode_song(const kept::Payload& payload, ImportedSong& out) {
  if (payload.version != 1) {
    return false;
  }
  kept::ByteReader r(payload.bytes);
  ImportedSong s;
  s.id = r.u64();
  s.added = r.i64();
  s.title = r.text(kMaxKeptTitle);
  const std::int64_t track = r.svarint();
  const std::int64_t shift = r.svarint();
  const std::int64_t folded = r.svarint();
  const std::uint64_t count = r.varint();
  constexpr std::int64_t kMaxSmall = 1 << 20;
  if (!r.ok() || s.id == 0 || count == 0 || count > kMaxSongNotes || count > r.left() / 17 || track < 0 ||
      track > kMaxSmall || std::llabs(shift) > 127 || folded < 0 || folded > kMaxSmall) {
    return false;
  }
  s.track = static_cast<int>(track);
  s.shift = static_cast<int>(shift);
  s.folded = static_cast<int>(folded);
  s.notes.reserve(static_cast<std::size_t>(count));
  double last_start = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    SongNote n;
    n.start = double_of(r.u64());
    n.length = double_of(r.u64());
    const std::uint8_t key = r.u8();
    // In time order from 0, finite, and a MIDI note: what the player and the lessons rely on.
    if (!r.ok() || !std::isfinite(n.start) || !std::isfinite(n.length) || n.start < last_start ||
        n.length < 0 || key > 127) {
      return false;
    }
    n.key = key;
    last_start = n.start;
    s.notes.push_back(n);
  }
  if (!r.at_end()) {
    return false;
  }
  out = std::move(s);
  return true;
}
