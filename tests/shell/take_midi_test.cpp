/*
 * Turns a hand-made take into MIDI bytes, has Python's mido parse them and compares the printed
 * events with the expected text, so the writer is judged by a reader that shares none of its code.
 * The bytes travel through a temporary file to a small script that adds up delta times into
 * absolute ticks. Without mido that test skips, while the check of programs and pitches needs no
 * Python.
 */
#include "shell/take_midi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Debian's own Python, where python3-mido lives (a python3 earlier on PATH may be another one).
std::string python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// What Python's mido (a reader we did not write) reads from a file: one line per message, absolute ticks.
std::string read_with_mido(const kept::Bytes& midi) {
  // The process id keeps test processes that run at once from overwriting each other's file. A
  // second call in one process reuses the name, which works because each call removes its files
  // before it returns.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("starkeys-take-" + std::to_string(getpid()) + ".mid");
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before Python opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
  const std::string script =
      "import sys, mido\n"
      "m = mido.MidiFile(sys.argv[1])\n"
      "print(m.type, m.ticks_per_beat, len(m.tracks))\n"
      "t = 0\n"
      "for msg in m.tracks[0]:\n"
      "    t += msg.time\n"
      "    if msg.type in ('note_on', 'note_off'): print(t, msg.type, msg.channel, msg.note, msg.velocity)\n"
      "    elif msg.type == 'program_change': print(t, 'program', msg.channel, msg.program)\n"
      "    elif msg.type == 'set_tempo': print(t, 'tempo', msg.tempo)\n"
      "    elif msg.type == 'end_of_track': print(t, 'end')\n";
  const std::filesystem::path py = file.string() + ".py";
  std::ofstream(py) << script;
  std::string out;
  // Python's error output is joined to its normal output, so a failed parse shows its traceback in
  // the compared text. If the pipe cannot open, the result is empty.
  if (FILE* p = ::popen((python() + " " + py.string() + " " + file.string() + " 2>&1").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) {
      out += buf;
    }
    ::pclose(p);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(py);
  return out;
}

TEST(TakeMidi, MidoReadsTheSameNotesTicksAndProgram) {
  if (std::system((python() + " -c 'import mido' >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "python3-mido is not installed (scripts/deps installs it)";
  }
  // A chord, a black key 12 frames past a tick (it rounds down), and a note never released. Clocks start
  // 1000 frames after the recording did: the file starts at the first note.
  const Take take{.voice = "organ",
                  .events = {{.press = true, .key = "Key_C3", .note = 6, .frame = 0, .clock = 1000},
                             {.press = true, .key = "Key_E3", .note = 10, .frame = 0, .clock = 1000},
                             {.press = false, .key = "Key_C3", .note = 6, .frame = 3, .clock = 5800},
                             {.press = false, .key = "Key_E3", .note = 10, .frame = 3, .clock = 5800},
                             {.press = true, .key = "Key_A2S", .note = 3, .frame = 6, .clock = 10612},
                             {.press = false, .key = "Key_A2S", .note = 3, .frame = 9, .clock = 15400},
                             {.press = true, .key = "Key_G3", .note = 13, .frame = 15, .clock = 25000}}};
  // A tick is 25 clock frames, counted from the first press at 1000: 5800 gives 4800 / 25 = 192,
  // and 10612 gives 9612 / 25 = 384.48, written as 384. Key_G3 is still down when the take ends,
  // so its note off lands on its own tick, 960.
  EXPECT_EQ(read_with_mido(take_to_midi(take)),
            "0 960 1\n"
            "0 tempo 500000\n"
            "0 program 0 19\n"
            "0 note_on 0 48 100\n"
            "0 note_on 0 52 100\n"
            "192 note_off 0 48 64\n"
            "192 note_off 0 52 64\n"
            "384 note_on 0 46 100\n"
            "576 note_off 0 46 64\n"
            "960 note_on 0 55 100\n"
            "960 note_off 0 55 64\n"
            "960 end\n");
}

TEST(TakeMidi, ProgramsAndPitches) {
  EXPECT_EQ(gm_program("piano"), 0);
  EXPECT_EQ(gm_program("grand"), 1);
  EXPECT_EQ(gm_program("epiano"), 4);
  EXPECT_EQ(gm_program("organ"), 19);
  // Octave n starts at 12 * (n + 1): Key_G2 is 36 + 7 = 43. A trailing S adds a semitone, so
  // Key_C3S is 48 + 1 = 49.
  EXPECT_EQ(midi_note("Key_G2"), 43);
  EXPECT_EQ(midi_note("Key_C4"), 60);
  EXPECT_EQ(midi_note("Key_F4"), 65);
  EXPECT_EQ(midi_note("Key_C3S"), 49);
  // An unknown letter, a missing Key_ prefix and a missing octave each give -1.
  EXPECT_EQ(midi_note("Key_X3"), -1);
  EXPECT_EQ(midi_note("C3"), -1);
  EXPECT_EQ(midi_note("Key_C"), -1);
}

}  // namespace
