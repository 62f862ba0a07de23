/*
 * Turns the bytes of a Standard MIDI File into named tracks of notes timed in seconds. The header
 * is checked first, then each track chunk is parsed into notes counted in ticks, and only after
 * the last track are ticks turned into seconds, because a tempo change in one track applies to the
 * notes of them all. The tempo list, the event count and one Failure are shared by the whole read.
 * Whoever notes a failure first decides the error line, and a failed read gives no file.
 */
#include "songs/midi_file.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace songs {

namespace {

constexpr std::uint32_t kDefaultTempo = 500'000;  // microseconds a quarter note: 120 beats a minute

// The first failure of a read: its one line. Once set, readers return zeros and loops end.
struct Failure {
  std::string line;
  bool failed() const { return !line.empty(); }
  void set(std::string why) {
    // Later failures are often only the result of the first, so the first reason stays.
    if (line.empty()) {
      line = std::move(why);
    }
  }
};

// Reads big-endian numbers and variable-length quantities inside [pos, end), failing rather than reading
// past the end (the web build has no exceptions: a failure is noted and reads give zeros from then on).
class Reader {
 public:
  // Needs pos <= end <= bytes.size(). The reads keep pos_ from passing end_, so the unsigned end_
  // - pos_ cannot wrap.
  Reader(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t end, Failure& failure)
      : bytes_(bytes), pos_(pos), end_(end), failure_(failure) {}

  bool done() const { return pos_ >= end_ || failure_.failed(); }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return end_ - pos_; }

  std::uint8_t byte() {
    if (!need(1)) {
      return 0;
    }
    return bytes_[pos_++];
  }
  std::uint8_t peek() {
    if (!need(1)) {
      return 0;
    }
    return bytes_[pos_];
  }
  // Count must be at most 4 to fit the result. It is all or nothing: when too few bytes are left,
  // none is consumed.
  std::uint32_t big_endian(int count) {
    if (!need(static_cast<std::size_t>(count))) {
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
      v = (v << 8U) | bytes_[pos_++];
    }
    return v;
  }
  // At most four bytes (28 bits), as the format allows.
  std::uint32_t quantity() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = byte();
      // Seven bits a byte, high bits first: 0x81 0x48 gives (1 << 7) | 0x48 = 200. At the end of
      // the data byte() gives 0, whose clear top bit also ends the loop.
      v = (v << 7U) | (b & 0x7FU);
      if ((b & 0x80U) == 0) {
        return v;
      }
    }
    failure_.set("a length or time in a track is longer than four bytes");
    return 0;
  }
  // The view points into the caller's bytes, so a name that must outlive them has to be copied.
  std::string_view text(std::size_t count) {
    if (!need(count)) {
      return {};
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += count;
    return {start, count};
  }
  void skip(std::uint64_t count) {
    if (need(count)) {
      pos_ += static_cast<std::size_t>(count);
    }
  }

 private:
  bool need(std::uint64_t count) {
    if (failure_.failed()) {
      return false;
    }
    // Compared with what is left rather than as pos_ + count, which could overflow for a huge
    // count.
    if (count > end_ - pos_) {
      failure_.set("the file is cut short (truncated) inside a track");
      return false;
    }
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_;
  std::size_t end_;
  Failure& failure_;
};

struct TickNote {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  int key = 0;
  int velocity = 0;
  int channel = 0;
};

struct TickTrack {
  std::string name;
  std::vector<TickNote> notes;
};

struct TempoChange {
  std::uint64_t tick = 0;
  std::uint32_t tempo = kDefaultTempo;
};

// Parses one track per call of parse, adding its tempo changes and events to the lists and counts
// that the caller keeps across tracks.
class TrackParser {
 public:
  TrackParser(std::vector<TempoChange>& tempi, std::size_t& events, Failure& failure)
      : tempi_(tempi), events_(events), failure_(failure) {}

  TickTrack parse(Reader r) {
    TickTrack track;
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    // Sounding notes by (channel, key), oldest first: a note off ends the earliest.
    std::map<int, std::vector<std::size_t>> open;
    while (!r.done()) {
      // Times in a track are steps from the event before, so they add up. The sum is taken before
      // the event is looked at, so skipped events move time on too.
      tick += r.quantity();
      // The count runs on from track to track: the limit is for the whole file.
      if (++events_ > kMaxMidiEvents) {
        failure_.set("the file has more than " + std::to_string(kMaxMidiEvents) + " events");
        break;
      }
      const std::uint8_t lead = r.peek();
      if (lead == 0xFF) {
        r.byte();
        const std::uint8_t type = r.byte();
        const std::uint32_t length = r.quantity();
        if (type == 0x51 && length >= 3) {
          const std::uint32_t tempo = r.big_endian(3);
          r.skip(length - 3);
          // A tempo of 0 would give ticks no length and put all that follows at one moment, so it
          // is passed over and the tempo before it goes on.
          if (tempo != 0) {
            tempi_.push_back({tick, tempo});
          }
        } else if (type == 0x03 && track.name.empty()) {
          track.name = std::string(r.text(length));
        } else if (type == 0x2F) {
          r.skip(length);
          // The time step of the end mark is already in tick, so notes still sounding last until
          // the mark. Bytes after it in the chunk are not read.
          break;
        } else {
          r.skip(length);
        }
        // Running status goes on over meta and system-exclusive events: a file written to the letter
        // never leans on it, and some writers do.
        continue;
      }
      if (lead == 0xF0 || lead == 0xF7) {
        r.byte();
        r.skip(r.quantity());
        continue;
      }
      // A lead byte below 0x80 is already the first data byte. It was only peeked at, so it is
      // still there for data_byte, and the last channel status is used again.
      std::uint8_t status = running;
      if ((lead & 0x80U) != 0) {
        status = r.byte();
        if (status >= 0xF0) {
          failure_.set("a track holds a system message that does not belong in a file");
          break;
        }
        running = status;
      } else if (status == 0) {
        failure_.set("a track has a data byte without a status before it");
        break;
      }
      const int kind = status & 0xF0;
      const int channel = status & 0x0F;
      const int first = data_byte(r);
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte. Reading a second
      // would swallow the start of the next event.
      const int second = (kind == 0xC0 || kind == 0xD0) ? 0 : data_byte(r);
      if (failure_.failed()) {
        break;
      }
      // Data bytes are below 128, so no two pairs of channel and key share a slot: channel 2, key
      // 60 gives 316.
      const int slot = channel * 128 + first;
      if (kind == 0x90 && second > 0) {
        // Places in the list are kept, not pointers, since track.notes moves its elements as it
        // grows.
        open[slot].push_back(track.notes.size());
        track.notes.push_back({tick, tick, first, second, channel});
      } else if (kind == 0x80 || kind == 0x90) {
        auto it = open.find(slot);
        if (it != open.end() && !it->second.empty()) {
          track.notes[it->second.front()].end = tick;
          it->second.erase(it->second.begin());
        }
      }
    }
    // Notes the track never ended sound to its end.
    for (auto& [slot, indices] : open) {
      for (const std::size_t i : indices) {
        track.notes[i].end = tick;
      }
    }
    return track;
  }

 private:
  // A set top bit marks a status byte, so the event before it lacks data. This fails the read
  // instead of guessing where the next event starts.
  int data_byte(Reader& r) {
    const std::uint8_t b = r.byte();
    if ((b & 0x80U) != 0) {
      failure_.set("a track has a status byte where a data byte belongs");
      return 0;
    }
    return b;
  }
  std::vector<TempoChange>& tempi_;
  std::size_t& events_;
  Failure& failure_;
};

// Ticks to seconds through the tempo map (or the fixed frame rate of a time-code division).
class Clock {
 public:
  // With a time-code division the high byte is the negative frame rate and the low byte the ticks
  // a frame: 0xE728 is 25 frames of 40 ticks, 1 ms a tick, and tempo changes have no effect.
  // Otherwise each segment stores the second at which its tempo begins. At 480 ticks a quarter, a
  // change to 1,000,000 at tick 960 begins at 1.0 s, so tick 1440 falls at 2.0 s.
  Clock(std::uint16_t division, std::vector<TempoChange> tempi) {
    if ((division & 0x8000U) != 0) {
      const int fps = -static_cast<std::int8_t>(division >> 8U);
      const double frames = fps == 29 ? 29.97 : fps;
      fixed_ = 1.0 / (frames * static_cast<double>(division & 0xFFU));
      return;
    }
    per_quarter_ = division;
    // Changes arrive track by track, so they need sorting. Being stable, the sort leaves the last
    // one read in force where several share a tick.
    std::stable_sort(tempi.begin(), tempi.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    segments_.push_back({0, 0, kDefaultTempo});
    for (const TempoChange& t : tempi) {
      const Segment& last = segments_.back();
      const double at = last.seconds + seconds_per_tick(last.tempo) * static_cast<double>(t.tick - last.tick);
      // A change at the tick of the last segment replaces its tempo, as one at tick 0 does with
      // the default, so segment ticks strictly rise.
      if (t.tick == last.tick) {
        segments_.back().tempo = t.tempo;
      } else {
        segments_.push_back({t.tick, at, t.tempo});
      }
    }
  }

  double seconds(std::uint64_t tick) const {
    if (fixed_ > 0) {
      return fixed_ * static_cast<double>(tick);
    }
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](std::uint64_t t, const Segment& s) { return t < s.tick; });
    // The first segment begins at tick 0, so upper_bound never returns begin() and there is always
    // a segment before it.
    const Segment& s = *std::prev(it);
    return s.seconds + seconds_per_tick(s.tempo) * static_cast<double>(tick - s.tick);
  }

 private:
  struct Segment {
    std::uint64_t tick;
    double seconds;
    std::uint32_t tempo;
  };
  double seconds_per_tick(std::uint32_t tempo) const {
    return static_cast<double>(tempo) / 1e6 / static_cast<double>(per_quarter_);
  }
  double fixed_ = 0;
  std::uint32_t per_quarter_ = 1;
  std::vector<Segment> segments_;
};

std::optional<MidiFile> read(std::span<const std::uint8_t> bytes, Failure& failure) {
  if (bytes.size() < 4 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "MThd") {
    failure.set("this is not a MIDI file (it does not begin with \"MThd\")");
    return std::nullopt;
  }
  if (bytes.size() > kMaxMidiFileBytes) {
    failure.set("the file is larger than " + std::to_string(kMaxMidiFileBytes >> 20U) + " MB");
    return std::nullopt;
  }
  Reader head(bytes, 4, bytes.size(), failure);
  // The size is tested before reading, since a failed read would note its own line about a track
  // first.
  const std::uint32_t header_length = bytes.size() >= 8 ? head.big_endian(4) : 0;
  if (header_length < 6 || header_length > head.left()) {
    failure.set("the file's header is cut short or damaged");
    return std::nullopt;
  }
  const std::uint32_t format = head.big_endian(2);
  const std::uint32_t declared_tracks = head.big_endian(2);
  const auto division = static_cast<std::uint16_t>(head.big_endian(2));
  head.skip(header_length - 6);
  if (format > 1) {
    failure.set("MIDI file format " + std::to_string(format) + " is not supported (only 0 and 1)");
    return std::nullopt;
  }
  if (declared_tracks == 0 || (format == 0 && declared_tracks != 1)) {
    failure.set("the file's header gives a wrong number of tracks");
    return std::nullopt;
  }
  // Both forms of division are divided by later: the ticks a quarter, or the low byte of the
  // time-code form. Zero in either is refused here.
  if (division == 0 || (division & 0x80FFU) == 0x8000U) {
    failure.set("the file's header gives no time division");
    return std::nullopt;
  }

  std::vector<TempoChange> tempi;
  std::size_t events = 0;
  std::vector<TickTrack> tracks;
  std::size_t pos = head.pos();
  // Only MTrk chunks count towards the declared number. Whatever follows the last declared track
  // is left unread.
  while (pos < bytes.size() && tracks.size() < declared_tracks) {
    Reader chunk(bytes, pos, bytes.size(), failure);
    if (chunk.left() < 8) {
      failure.set("the file is cut short (truncated) between tracks");
      return std::nullopt;
    }
    const std::string_view id = chunk.text(4);
    const std::uint32_t length = chunk.big_endian(4);
    if (length > chunk.left()) {
      failure.set("the file is cut short (truncated): a chunk says " + std::to_string(length) + " bytes, " +
                  std::to_string(chunk.left()) + " are left");
      return std::nullopt;
    }
    const std::size_t body = chunk.pos();
    if (id == "MTrk") {
      TrackParser parser(tempi, events, failure);
      // The reader ends with the chunk, so a damaged track cannot run on into the next one.
      tracks.push_back(parser.parse(Reader(bytes, body, body + length, failure)));
      if (failure.failed()) {
        return std::nullopt;
      }
    }
    pos = body + length;  // unknown chunks are skipped whole
  }
  if (tracks.size() < declared_tracks) {
    failure.set("the file is cut short (truncated): " + std::to_string(tracks.size()) + " of " +
                std::to_string(declared_tracks) + " tracks");
    return std::nullopt;
  }

  MidiFile file;
  file.format = static_cast<int>(format);
  // Counted before the list is moved into the clock.
  file.tempo_events = static_cast<int>(tempi.size());
  const Clock clock(division, std::move(tempi));
  for (TickTrack& t : tracks) {
    MidiTrack out;
    out.name = std::move(t.name);
    out.notes.reserve(t.notes.size());
    for (const TickNote& n : t.notes) {
      const double start = clock.seconds(n.start);
      // Both ends go through the clock, so a note held across a tempo change gets its true length.
      out.notes.push_back({start, clock.seconds(n.end) - start, n.key, n.velocity, n.channel});
    }
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const MidiNote& a, const MidiNote& b) { return a.start < b.start; });
    file.tracks.push_back(std::move(out));
  }
  // front() is there: at least one track was declared, and as many were read as declared.
  file.title = file.tracks.front().name;
  return file;
}

}  // namespace

MidiRead read_midi_file(std::span<const std::uint8_t> bytes) {
  Failure failure;
  std::optional<MidiFile> file = read(bytes, failure);
  if (failure.failed()) {
    return {std::nullopt, failure.line};
  }
  return {std::move(file), {}};
}

}  // namespace songs
