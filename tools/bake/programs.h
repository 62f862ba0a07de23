#pragma once

// General MIDI programs (0-based) and drum keys the baker uses. Only GM numbers appear here: the preset
// names inside a SoundFont are never printed or written.

namespace bake {

// The four keyboard voices, one folder each.
struct Voice {
  const char* folder;
  int program;
  int velocity;
  const char* sound;  // the GM program's generic kind, for the manifest notes
};

// piano:  2 electric grand: a real struck-string piano with a punchy attack whose upper partials fade
//         fast, so it sounds like a compact upright beside the grand. (In the default SoundFont program 1,
//         bright acoustic, reuses the grand's samples and is only slightly brighter: too close to tell
//         apart.)
// epiano: 4 electric piano 1: soft bell-like tines, the most different attack of the four.
// organ:  19 church organ: sustained pipe tone with no decay, nothing like a struck string.
// grand:  0 acoustic grand piano: the full, ringing concert grand.
inline constexpr Voice kVoices[] = {
    {"piano", 2, 108, "electric grand"},
    {"epiano", 4, 100, "electric piano 1"},
    {"organ", 19, 96, "church organ"},
    {"grand", 0, 100, "acoustic grand piano"},
};

// Song tracks: the melody on the grand, the accompaniment on nylon guitar chords over an acoustic bass.
inline constexpr int kMelodyProgram = 0;
inline constexpr int kChordProgram = 24;
inline constexpr int kBassProgram = 32;

// Short extras.
inline constexpr int kCelesta = 8;
inline constexpr int kGlockenspiel = 9;
inline constexpr int kMusicBox = 10;
inline constexpr int kMarimba = 12;
inline constexpr int kXylophone = 13;
inline constexpr int kTrumpet = 56;
inline constexpr int kBrassSection = 61;
inline constexpr int kFlute = 73;
inline constexpr int kApplause = 126;

// Drum keys on the GM kit (channel 10, 0-based 9).
inline constexpr int kBassDrum = 36;
inline constexpr int kHandClap = 39;
inline constexpr int kSnare = 38;
inline constexpr int kLowFloorTom = 41;
inline constexpr int kClosedHiHat = 42;
inline constexpr int kLowTom = 45;
inline constexpr int kLowMidTom = 47;
inline constexpr int kHighTom = 50;
inline constexpr int kCrash1 = 49;
inline constexpr int kRide1 = 51;
inline constexpr int kCrash2 = 57;
inline constexpr int kOpenTriangle = 81;

// The nine drum pads, named like the drum player's clip fields.
struct Drum {
  const char* name;
  int key;
};
inline constexpr Drum kDrums[] = {
    {"Bass", kBassDrum},        {"Snare", kSnare},    {"Hitam", kHighTom},
    {"FloorTam", kLowFloorTom}, {"LowTam", kLowTom},  {"Hiat", kClosedHiHat},
    {"Cymbal1", kCrash1},       {"cymbal2", kCrash2}, {"RideCymbal", kRide1},
};

}  // namespace bake
