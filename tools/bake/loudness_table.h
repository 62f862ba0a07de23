#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/bake/loudness.h"

namespace bake {

struct ClipLoudness {
  std::string name;  // manifest name: "piano/C3", "Snare", "BgmA01"
  Loudness loudness;
};

// The bank's clips in the groups whose levels must match: each keyboard voice ("<voice>/<note>"), the drum
// pads, the single sounds matched to the voices (applause, jingle, drum button), and the song tracks.
struct LoudnessGroup {
  std::string name;
  std::vector<ClipLoudness> clips;
  double mean = 0;
  double min = 0;
  double max = 0;
  double worst_true_peak = 0;
};

struct LoudnessReport {
  std::vector<LoudnessGroup> groups;
  std::string table;                  // one line per group, for people
  std::vector<std::string> failures;  // one line per goal missed; empty when the bank is even
};

// The group of a manifest name: the voice's folder ("piano"), "drums", "singles" or "songs".
std::string loudness_group(std::string_view name);

// Groups the clips, prints the table and checks the goals: the voices' means within 1 LU of each other,
// the notes of a voice within 2 LU, the drum pads within 2 LU, each single sound within 1 LU of the voices'
// mean, the song tracks within 2 LU, the drums' and the songs' means within 1.5 LU of the voices' mean, and
// no clip above -1 dBFS true peak.
LoudnessReport loudness_report(const std::vector<ClipLoudness>& clips);

}  // namespace bake
