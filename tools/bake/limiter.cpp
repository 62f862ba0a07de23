/*
 * Raises a clip to a target loudness while holding its true peak under a limit. level_with_limiter
 * measures the clip and applies plain gain if the peak allows; otherwise it calls limit_peaks in
 * up to four rounds, correcting the gain after each measurement. limit_peaks hands the samples to
 * ffmpeg through two temporary files and replaces them only on success. The file names depend on
 * the process id alone, so calls within one process must not overlap.
 */
#include "tools/bake/limiter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tools/bake/loudness.h"

// POSIX leaves this declaration to the program; it is passed on so that ffmpeg inherits the
// environment.
extern char** environ;

namespace bake {
namespace {

namespace fs = std::filesystem;

// Runs a program with these arguments (no shell in between) and waits for it.
bool run(const std::vector<std::string>& args, std::string& error) {
  // argv only points into `args`, which must stay alive and unchanged until the spawn. The closing
  // null marks the end of the list.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Returns an error number rather than -1. On some systems a missing program shows up only as
  // exit status 127, and then the message below is used.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    error = "cannot run " + args[0] + " (apt-get install --no-install-recommends ffmpeg)";
    return false;
  }
  int status = 0;
  // The exit status has meaning only after a normal exit, so a child killed by a signal counts as
  // failed.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = args[0] + " failed";
    return false;
  }
  return true;
}

// Fixed notation keeps exponents out of the filter string; a ceiling of -2.2 dB becomes 0.776247.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

}  // namespace

bool limit_peaks(std::vector<float>& samples, int channels, int rate, double gain_db, double ceiling,
                 std::string& error) {
  const fs::path dir = fs::temp_directory_path();
  const std::string stem = "starkeys-limit-" + std::to_string(getpid());
  const fs::path in = dir / (stem + "-in.f32");
  const fs::path out = dir / (stem + "-out.f32");
  {
    // The block closes the stream, which flushes the samples before ffmpeg opens the file.
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    if (!f) {
      error = in.string() + ": cannot write";
      return false;
    }
  }
  // level=disabled: no make-up gain after limiting; latency=1: the lookahead's delay is taken out again.
  const std::string filter = "volume=" + number(gain_db) + "dB,alimiter=limit=" + number(ceiling) +
                             ":attack=2:release=40:level=disabled:latency=1";
  // Raw floats carry no header, so format, rate and channel count are stated before -i, where they
  // describe the input; the options after it describe the output.
  const bool ok = run({"ffmpeg",       "-nostdin",
                       "-hide_banner", "-loglevel",
                       "error",        "-y",
                       "-f",           "f32le",
                       "-ar",          std::to_string(rate),
                       "-ac",          std::to_string(channels),
                       "-i",           in.string(),
                       "-af",          filter,
                       "-f",           "f32le",
                       "-c:a",         "pcm_f32le",
                       out.string()},
                      error);
  std::error_code ec;
  fs::remove(in, ec);
  if (!ok) {
    fs::remove(out, ec);
    return false;
  }
  // Sized like the input and zero-filled: a shorter output ends in silence and a longer one is
  // cut.
  std::vector<float> limited(samples.size(), 0.0F);
  {
    std::ifstream f(out, std::ios::binary);
    f.read(reinterpret_cast<char*>(limited.data()),
           static_cast<std::streamsize>(limited.size() * sizeof(float)));
  }
  fs::remove(out, ec);
  samples = std::move(limited);
  return true;
}

double level_with_limiter(std::vector<float>& samples, int channels, int rate, double lufs,
                          double max_true_peak_dbfs, std::string& error) {
  const Loudness before = measure_loudness(samples, channels, rate);
  // A silent clip has no finite level to correct. It returns -inf, not NaN, so the caller does not
  // take it for a failure.
  if (!std::isfinite(before.loudest_lufs) || !std::isfinite(before.true_peak_dbfs)) {
    return before.loudest_lufs;
  }
  double gain_db = lufs - before.loudest_lufs;
  // Gain moves loudness and peak by the same number of dB. From -20 to -12 LUFS is +8 dB: a peak
  // of -10 dBFS lands at -2 and passes a limit of -1.2, while a peak of -3 would land at +5 and
  // needs the limiter.
  if (before.true_peak_dbfs + gain_db <= max_true_peak_dbfs) {
    const auto gain = static_cast<float>(std::pow(10.0, gain_db / 20.0));
    for (float& x : samples) x *= gain;
    return lufs;
  }
  // Sample peaks 1 dB under the ceiling leave room for the peaks between samples.
  const double ceiling = std::pow(10.0, (max_true_peak_dbfs - 1.0) / 20.0);
  // Each round restarts from this copy, so limiting is never stacked and only gain_db carries
  // over.
  const std::vector<float> original = samples;
  Loudness reached{};
  for (int round = 0; round < 4; ++round) {
    samples = original;
    if (!limit_peaks(samples, channels, rate, gain_db, ceiling, error)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    reached = measure_loudness(samples, channels, rate);
    if (std::fabs(reached.loudest_lufs - lufs) < 0.1) break;
    // Limiting costs loudness, so the shortfall is added to the next gain: 8 dB that reaches -12.6
    // instead of -12 becomes 8.6 dB.
    gain_db += lufs - reached.loudest_lufs;
  }
  // What the limiter let through between samples is taken down by gain (a fraction of a dB).
  if (reached.true_peak_dbfs > max_true_peak_dbfs) {
    // An excess of 0.3 dB gives a factor of about 0.966. Loudness drops equally, hence the new
    // measurement.
    const auto trim =
        static_cast<float>(std::pow(10.0, (max_true_peak_dbfs - reached.true_peak_dbfs) / 20.0));
    for (float& x : samples) x *= trim;
    reached = measure_loudness(samples, channels, rate);
  }
  return reached.loudest_lufs;
}

}  // namespace bake
