/*
 * Builds the scores of the short clips, one function per clip, as a Performance holding channel
 * programs and a flat list of notes. Each function names its programs through with(), then layers
 * melodies, chords and drum hits with add(), chord() and drum(). Times are seconds from the start
 * of the clip, so layers line up only because their numbers agree. Notes are appended layer by
 * layer, not in time order.
 */
#include "tools/bake/extras.h"

#include <string_view>

#include "tools/bake/programs.h"

namespace bake {

namespace {

// Appends the notes with their times unchanged, so two lines added one after the other sound
// together rather than in sequence.
void add(Performance& p, const Line& line) {
  p.notes.insert(p.notes.end(), line.notes.begin(), line.notes.end());
}

// The keys share one start, length and velocity; `keys` holds note names separated by spaces.
void chord(Performance& p, double at, double length, int channel, std::string_view keys, int velocity) {
  for (std::string_view k : words(keys)) p.notes.push_back({at, length, channel, key_of(k), velocity});
}

// Percussion picks its sound by key on the drum channel, so a clip that calls this also lists
// kDrumChannel in with().
void drum(Performance& p, double at, int key, int velocity) {
  p.notes.push_back({at, 0.2, kDrumChannel, key, velocity});
}

// Each entry is channel, bank, program. A channel used by the notes needs its entry here.
Performance with(std::initializer_list<ProgramSetup> programs) {
  Performance p;
  p.programs = programs;
  return p;
}

}  // namespace

Performance congratulation_jingle() {
  Performance p = with(
      {{0, 0, kGlockenspiel}, {1, 0, kBrassSection}, {2, 0, kMelodyProgram}, {kDrumChannel, kDrumBank, 0}});
  // Two arpeggios an octave apart, four steps of 0.09 s each: 4 × 0.09 = 0.36 s, which is where
  // the chords and the triangle come in. A change of step length has to move them too.
  add(p, lay_out("C5 E5 G5 C6", "1 1 1 1", 0.09, 0, 110, 1.0));
  add(p, lay_out("C4 E4 G4 C5", "1 1 1 1", 0.09, 2, 96, 1.0));
  chord(p, 0.36, 1.3, 0, "C6 E6 G6", 112);
  chord(p, 0.36, 1.2, 1, "C4 E4 G4 C5", 100);
  chord(p, 0.36, 1.3, 2, "C3 G3 C4 E4", 100);
  drum(p, 0.36, kOpenTriangle, 100);
  return p;
}

Performance locked_nudge() {
  Performance p = with({{0, 0, kGlockenspiel}});
  // The first note lasts half a step, so the second starts after 0.5 × 0.12 = 0.06 s.
  add(p, lay_out("G5 C5", "0.5 1", 0.12, 0, 56, 0.8));
  return p;
}

Performance applause() {
  Performance p = with({{0, 0, kApplause}, {1, 0, kApplause}, {kDrumChannel, kDrumBank, 0}});
  // Two applause layers on their own channels, with different keys and starts so they do not
  // coincide. The second ends at 0.15 + 3.0 = 3.15 s, inside the first.
  p.notes.push_back({0.0, 3.2, 0, 60, 120});
  p.notes.push_back({0.15, 3.0, 1, 65, 110});
  // Hand claps on an uneven pattern so they sound like several people.
  const double claps[] = {0.0, 0.21, 0.38, 0.62, 0.77, 1.0, 1.19, 1.43, 1.58, 1.81, 2.02, 2.27, 2.4, 2.66};
  int v = 0;
  // Spreads the velocities over 70 to 109 without randomness, so each bake gets the same claps:
  // 70, 87, 104, then 70 + 51 % 40 = 81.
  for (double at : claps) drum(p, at, kHandClap, 70 + (v++ * 17) % 40);
  return p;
}

Performance drum_button_fill() {
  Performance p = with({{kDrumChannel, kDrumBank, 0}});
  const int toms[] = {kHighTom, kHighTom, kLowMidTom,   kLowMidTom,
                      kLowTom,  kLowTom,  kLowFloorTom, kLowFloorTom};
  // Each tom is struck twice, the second time harder (100, then 112). Eight hits of 0.085 s end at
  // 0.68 s, the time of the bass drum and crash below.
  for (int i = 0; i < 8; ++i) drum(p, i * 0.085, toms[i], 100 + (i % 2) * 12);
  drum(p, 0.68, kBassDrum, 124);
  drum(p, 0.68, kCrash1, 110);
  return p;
}

Performance fanfare() {
  Performance p = with({{0, 0, kTrumpet}, {1, 0, kBrassSection}, {kDrumChannel, kDrumBank, 0}});
  // Three notes of .33 make .99 beats, so the line runs 5 ms ahead of the chords and drums: the
  // last note starts at 2.99 × 0.5 = 1.495 s, the first chord at 1.5 s.
  add(p, lay_out("G4 G4 G4 C5 G4 C5 E5", ".33 .33 .33 1 .5 .5 2.5", 0.5, 0, 112, 0.85));
  chord(p, 1.5, 1.4, 1, "C4 E4 G4", 96);
  chord(p, 2.5, 2.5, 1, "C4 E4 G4 C5", 104);
  drum(p, 0.0, kSnare, 90);
  drum(p, 1.0, kBassDrum, 110);
  drum(p, 2.5, kBassDrum, 120);
  drum(p, 2.5, kCrash1, 110);
  return p;
}

Performance marimba_riff() {
  Performance p = with({{0, 0, kMarimba}, {1, 0, kBassProgram}});
  // Melody and bass both add up to 7 beats (11 × .5 + 1.5 and 7 × 1), so they end their last beat
  // together at 2.1 s.
  add(p, lay_out("C4 E4 G4 E4 F4 A4 G4 E4 D4 F4 E4 C4", ".5 .5 .5 .5 .5 .5 .5 .5 .5 .5 .5 1.5", 0.3, 0, 110,
                 0.9));
  add(p, lay_out("C2 C2 F2 F2 G2 G2 C2", "1 1 1 1 1 1 1", 0.3, 1, 100, 0.8));
  return p;
}

Performance music_box_motif() {
  Performance p = with({{0, 0, kMusicBox}});
  add(p, lay_out("E5 G5 C6 B5 G5 A5 F5 D5 E5 C5", "1 1 1 1 2 1 1 1 1 3", 0.33, 0, 100, 1.0));
  add(p, lay_out("C4 G4 F4 D4 C4", "2 2 2 2 4", 0.33, 0, 80, 1.0));
  return p;
}

Performance xylophone_run() {
  Performance p = with({{0, 0, kXylophone}});
  add(p, lay_out("C5 D5 E5 F5 G5 A5 B5 C6 B5 A5 G5 F5 E5 D5 C5", ".5 .5 .5 .5 .5 .5 .5 1 .5 .5 .5 .5 .5 .5 2",
                 0.2, 0, 110, 0.9));
  return p;
}

Performance glockenspiel_sparkle() {
  Performance p = with({{0, 0, kGlockenspiel}, {1, 0, kCelesta}, {kDrumChannel, kDrumBank, 0}});
  add(p, lay_out("G5 C6 E6 G6 E6 C6 G6 C7", "1 1 1 1 1 1 1 3", 0.16, 0, 104, 1.0));
  chord(p, 0.0, 2.0, 1, "C5 E5 G5", 80);
  // Falls on the last, highest bell: seven steps of 0.16 s come before it.
  drum(p, 1.12, kOpenTriangle, 96);
  return p;
}

Performance drum_groove() {
  Performance p = with({{kDrumChannel, kDrumBank, 0}});
  const double eighth = 0.25;  // 120 beats per minute
  for (int i = 0; i < 16; ++i) {
    const double at = i * eighth;
    drum(p, at, kClosedHiHat, i % 2 == 0 ? 96 : 70);
    // Bass drum on steps 0, 4, 8 and 12, plus step 11 as a pickup into the last four; the snare
    // answers on 2, 6, 10 and 14.
    if (i % 4 == 0 || i == 11) drum(p, at, kBassDrum, 112);
    if (i % 4 == 2) drum(p, at, kSnare, 104);
  }
  // Step 16 lies just past the loop, so the closing hit lands at 4.0 s, on the beat after two full
  // bars.
  drum(p, 16 * eighth, kBassDrum, 120);
  drum(p, 16 * eighth, kCrash1, 110);
  return p;
}

Performance preset_twinkle() {
  Performance p = with({{0, 0, kMusicBox}});
  add(p, lay_out("C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3", "1 1 1 1 1 1 2 1 1 1 1 1 1 2", 0.5, 0, 104,
                 0.95, 12));
  return p;
}

Performance preset_frog() {
  Performance p = with({{0, 0, kMarimba}});
  add(p, lay_out("C3 D3 E3 F3 E3 D3 C3 E3 F3 G3 A3 G3 F3 E3", "1 1 1 1 1 1 2 1 1 1 1 1 1 2", 0.55, 0, 110,
                 0.9, 12));
  return p;
}

Performance preset_london() {
  Performance p = with({{0, 0, kXylophone}, {1, 0, kBassProgram}});
  add(p, lay_out("G3 A3 G3 F3 E3 F3 G3 D3 E3 F3 E3 F3 G3", "1.5 .5 1 1 1 1 2 1 1 2 1 1 2", 0.5, 0, 110, 0.9,
                 12));
  // Eight notes of 2 beats match the melody's 16 beats.
  add(p, lay_out("C2 G2 C2 G2 G2 D2 C2 G2", "2 2 2 2 2 2 2 2", 0.5, 1, 96, 0.8));
  return p;
}

Performance preset_lightly() {
  Performance p = with({{0, 0, kFlute}, {1, 0, kChordProgram}});
  add(p, lay_out("G3 E3 E3 F3 D3 D3 C3 D3 E3 F3 G3 G3 G3", ".5 .5 1 .5 .5 1 .5 .5 .5 .5 .5 .5 1", 0.6, 0, 104,
                 0.9, 12));
  // One chord for every two beats of melody, 2 × 0.6 = 1.2 s apart; the first three stop 0.1 s
  // early so that the next is struck afresh.
  chord(p, 0.0, 1.1, 1, "G3 C4 E4", 70);
  chord(p, 1.2, 1.1, 1, "G3 B3 D4 F4", 70);
  chord(p, 2.4, 1.1, 1, "G3 C4 E4", 70);
  chord(p, 3.6, 1.2, 1, "G3 C4 E4", 70);
  return p;
}

}  // namespace bake
