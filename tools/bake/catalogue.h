#pragma once

#include <string>
#include <vector>

#include "tools/bake/score.h"

namespace bake {

// One clip of the bank and how to finish it after rendering.
struct ClipJob {
  std::string name;  // manifest name, e.g. "organ/C3", "BgmA01"
  std::string path;  // relative to the bank folder
  int channels = 2;  // 1: mixed down to mono; 2: stereo unless the sides hardly differ
  Performance performance;
  double length = 0.0;    // > 0: cut to this many seconds; 0: keep until the sound has died away
  double max_tail = 3.0;  // seconds rendered after the last note-off, at most
  double fade = 0.03;     // seconds of fade-out at the very end
  std::string about;      // one line for the manifest notes
};

// Every clip of the bank, in baking order. Throws std::invalid_argument if a score is inconsistent.
std::vector<ClipJob> catalogue();

}  // namespace bake
