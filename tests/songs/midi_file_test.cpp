#include "songs/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/songs/smf_bytes.h"

namespace {

using namespace starkeys_test;
using songs::MidiNote;
using songs::read_midi_file;

void expect_note(const MidiNote& n, double start, double length, int key, int channel = 0) {
  EXPECT_NEAR(n.start, start, 1e-9) << "key " << key;
  EXPECT_NEAR(n.length, length, 1e-9) << "key " << key;
  EXPECT_EQ(n.key, key);
  EXPECT_EQ(n.channel, channel);
}

// Format 0 at 96 ticks a quarter: running status (a note on of velocity 0 ends a note), a tempo change
// half-way, system-exclusive and meta events of every kind between the notes, a note the track never ends.
TEST(MidiFile, FormatZeroWithRunningStatusAndATempoChange) {
  Bytes t;
  append_tempo(t, 0, 500'000);                              // 120 a minute: a quarter is 0.5 s
  append(t, {0x00, 0x90, 60, 100});                         // C4 on at 0
  append(t, {0x60, 60, 0, 0x00, 64, 90});                   // tick 96: C4 off, E4 on (running status, both)
  append_tempo(t, 0, 1'000'000);                            // 60 a minute from tick 96 (0.5 s)
  append(t, {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7});          // system exclusive
  append(t, {0x00, 0xF7, 0x02, 0x01, 0x02});                // an escape
  append(t, {0x00, 0xFF, 0x7F, 0x03, 1, 2, 3});             // sequencer-specific meta
  append(t, {0x00, 0xFF, 0x01, 0x04, 'a', 'b', 'c', 'd'});  // text
  append(t, {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8});         // time signature
  append(t, {0x60, 64, 0});         // tick 192: E4 off (running status over the metas)
  append(t, {0x00, 0xC0, 5});       // program change: one data byte
  append(t, {0x00, 0xE0, 0, 64});   // pitch bend: two
  append(t, {0x00, 0x92, 67, 80});  // G4 on, channel 3, never ended
  append_end(t, 48);                // tick 240
  Bytes file = header(0, 1, 96);
  append_chunk(file, "MTrk", t);

  const songs::MidiRead read = read_midi_file(file);
  ASSERT_TRUE(read.file) << read.error;
  EXPECT_EQ(read.file->format, 0);
  EXPECT_EQ(read.file->tempo_events, 2);
  ASSERT_EQ(read.file->tracks.size(), 1U);
  const auto& notes = read.file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 3U);
  expect_note(notes[0], 0.0, 0.5, 60);
  expect_note(notes[1], 0.5, 1.0, 64);
  expect_note(notes[2], 1.5, 0.5, 67, 2);
}

// Format 1: the conductor track's title and tempo map time every track; an unknown chunk between the
// tracks is skipped whole.
TEST(MidiFile, FormatOneTempoMapAppliesToEveryTrack) {
  Bytes conductor;
  append(conductor, {0x00, 0xFF, 0x03, 0x05, 'T', 'u', 'n', 'e', '!'});
  append_tempo(conductor, 0, 1'000'000);  // 60 a minute: a quarter is 1 s
  append_tempo(conductor, 192, 250'000);  // 240 a minute from tick 192 (2 s)
  append_end(conductor);
  Bytes notes;
  append(notes, {0x00, 0x90, 48, 100, 0x60, 0x80, 48, 0});  // C3 0..96: 0 s .. 1 s
  append(notes, {0x81, 0x40, 0x90, 50, 100});               // D3 on at tick 288: 2 s + 96 ticks at 0.25 s
  append(notes, {0x60, 0x80, 50, 0});                       // off at 384
  append_end(notes);
  Bytes file = header(1, 3, 96);
  append_chunk(file, "MTrk", conductor);
  append_chunk(file, "XTRA", Bytes{1, 2, 3, 4, 5});
  append_chunk(file, "MTrk", notes);
  append_chunk(file, "MTrk", melody_track({36, 38}, 48, 9));

  const songs::MidiRead read = read_midi_file(file);
  ASSERT_TRUE(read.file) << read.error;
  EXPECT_EQ(read.file->format, 1);
  EXPECT_EQ(read.file->title, "Tune!");
  EXPECT_EQ(read.file->tempo_events, 2);
  ASSERT_EQ(read.file->tracks.size(), 3U);
  EXPECT_TRUE(read.file->tracks[0].notes.empty());
  ASSERT_EQ(read.file->tracks[1].notes.size(), 2U);
  expect_note(read.file->tracks[1].notes[0], 0.0, 1.0, 48);
  expect_note(read.file->tracks[1].notes[1], 2.25, 0.25, 50);
  ASSERT_EQ(read.file->tracks[2].notes.size(), 2U);
  expect_note(read.file->tracks[2].notes[1], 0.5, 0.5, 38, 9);
}

// A time-code division: 25 frames a second of 40 ticks, 1000 ticks a second whatever the tempo.
TEST(MidiFile, TimeCodeDivisionIgnoresTempo) {
  Bytes t;
  append_tempo(t, 0, 2'000'000);
  append(t, {0x83, 0x74, 0x90, 60, 100});  // tick 500
  append(t, {0x83, 0x74, 0x80, 60, 0});    // tick 1000
  append_end(t);
  Bytes file = header(0, 1, 0xE728);
  append_chunk(file, "MTrk", t);
  const songs::MidiRead read = read_midi_file(file);
  ASSERT_TRUE(read.file) << read.error;
  expect_note(read.file->tracks[0].notes.at(0), 0.5, 0.5, 60);
}

Bytes valid_file() {
  Bytes file = header(1, 2, 96);
  append_chunk(file, "MTrk", melody_track({60, 62}, 96));
  append_chunk(file, "MTrk", melody_track({48, 50, 52}, 48));
  return file;
}

// Whatever is wrong, the answer is no file and one line saying why.
struct Broken {
  const char* name;
  Bytes bytes;
};
std::vector<Broken> broken_files() {
  std::vector<Broken> out;
  out.push_back({"empty", {}});
  out.push_back({"a wave file", {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}});
  out.push_back({"the tag alone", {'M', 'T', 'h', 'd'}});
  Bytes huge_header{'M', 'T', 'h', 'd'};
  append_be32(huge_header, 0xFFFFFFFFU);
  append(huge_header, {0, 0, 0, 1, 0, 96});
  out.push_back({"a 4 GB header", huge_header});
  Bytes huge_track = header(0, 1, 96);
  append(huge_track, {'M', 'T', 'r', 'k'});
  append_be32(huge_track, 0xFFFFFFFFU);
  append(huge_track, {0x00, 0x90, 60, 100});
  out.push_back({"a 4 GB track", huge_track});
  Bytes format2 = header(2, 1, 96);
  append_chunk(format2, "MTrk", melody_track({60}, 96));
  out.push_back({"format 2", format2});
  Bytes no_tracks = header(1, 0, 96);
  out.push_back({"no tracks", no_tracks});
  Bytes format0_two = header(0, 2, 96);
  append_chunk(format0_two, "MTrk", melody_track({60}, 96));
  append_chunk(format0_two, "MTrk", melody_track({60}, 96));
  out.push_back({"format 0 with two tracks", format0_two});
  Bytes no_division = header(0, 1, 0);
  append_chunk(no_division, "MTrk", melody_track({60}, 96));
  out.push_back({"no division", no_division});
  Bytes missing = header(1, 3, 96);
  append_chunk(missing, "MTrk", melody_track({60}, 96));
  out.push_back({"two of three tracks missing", missing});
  auto one_track = [](const Bytes& events) {
    Bytes f = header(0, 1, 96);
    append_chunk(f, "MTrk", events);
    return f;
  };
  out.push_back({"a data byte first", one_track({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00})});
  out.push_back({"a five-byte time", one_track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})});
  out.push_back({"a real-time byte", one_track({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})});
  out.push_back({"a status for a data byte", one_track({0x00, 0x90, 0x80, 100})});
  out.push_back({"a meta longer than its track", one_track({0x00, 0xFF, 0x01, 0x7F, 'a'})});
  out.push_back({"a sysex longer than its track", one_track({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0})});
  out.push_back({"a note cut short", one_track({0x00, 0x90, 60})});
  Bytes many;
  many.reserve(3'000'010);
  append(many, {0x00, 0x90, 60, 100});
  for (int i = 1; i < 1'000'000; ++i) {
    append(many, {0x00, 60, (i % 2) * 100});
  }
  append(many, {0x00, 0xFF, 0x2F, 0x00});
  out.push_back({"a million events", one_track(many)});
  Bytes big = valid_file();
  big.resize(songs::kMaxMidiFileBytes + 1, 0);
  out.push_back({"larger than 4 MB", big});
  return out;
}

TEST(MidiFile, BrokenFilesAreOneLineAndNoFile) {
  for (const Broken& b : broken_files()) {
    const songs::MidiRead read = read_midi_file(b.bytes);
    EXPECT_FALSE(read.file) << b.name;
    EXPECT_FALSE(read.error.empty()) << b.name;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << b.name;
  }
}

// Every file cut short, at every byte, is refused; the whole file reads.
TEST(MidiFile, EveryTruncationIsRefused) {
  const Bytes file = valid_file();
  ASSERT_TRUE(read_midi_file(file).file);
  for (std::size_t n = 0; n < file.size(); ++n) {
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    const songs::MidiRead read = read_midi_file(cut);
    EXPECT_FALSE(read.file) << n << " bytes";
    EXPECT_FALSE(read.error.empty()) << n << " bytes";
  }
}

}  // namespace
