#pragma once

#include <string>
#include <vector>

namespace bake {

// A lookahead peak limiter: FFmpeg's alimiter, run as the `ffmpeg` program (Debian's ffmpeg) on raw float
// samples through temporary files. The input is raised by `gain_db` first; the output's sample peaks stay
// at or below `ceiling` (linear). The delay of the lookahead is compensated, so the clip keeps its length
// and its first sample. False with `error` set when ffmpeg is missing or fails.
bool limit_peaks(std::vector<float>& samples, int channels, int rate, double gain_db, double ceiling,
                 std::string& error);

// Brings the clip's loudest 400 ms to `lufs` with its true peak at most `max_true_peak_dbfs`: by gain alone
// when the peak allows it, else by raising it into the limiter until the loudness is reached (a few
// rounds, each from the original samples). Returns the loudness reached, or NaN with `error` set.
double level_with_limiter(std::vector<float>& samples, int channels, int rate, double lufs,
                          double max_true_peak_dbfs, std::string& error);

}  // namespace bake
