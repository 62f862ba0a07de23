#pragma once

#include <vector>

namespace bake {

// EBU R128 figures of one clip (libebur128), as the mixer plays it: a mono clip sounds on both speakers,
// so it is measured as dual mono and compares with stereo clips directly.
struct Loudness {
  double loudest_lufs = 0;  // the loudest 400 ms window (momentary loudness), LUFS
  double true_peak_dbfs = 0;
};

// Measures interleaved float samples. The 400 ms window slides in 10 ms hops; a clip shorter than a window
// counts as that window with silence around it. A silent clip reads as -inf LUFS.
Loudness measure_loudness(const std::vector<float>& samples, int channels, int rate);

// Scales the clip so its loudest 400 ms sit at `lufs`, unless that would put its true peak above
// `max_true_peak_dbfs`: then the peak decides. Returns the loudness reached. A silent clip stays silent.
double normalize_loudness(std::vector<float>& samples, int channels, int rate, double lufs,
                          double max_true_peak_dbfs);

}  // namespace bake
