/*
 * Checks whether the clips of a sound bank are evenly loud and reports it as a table and a list of
 * missed goals. loudness_group assigns each clip to a group by its name alone. loudness_report
 * first collects the groups in order of appearance, then works out each group's figures and
 * spread, and last compares drums, songs and singles with the mean of the voices. That comparison
 * needs its own loop because the voices' mean is known only after all groups have been summed.
 */
#include "tools/bake/loudness_table.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>

namespace bake {
namespace {

// The spreads are maximum minus minimum; the ToVoices limits apply on both sides of the voices'
// mean. A value exactly at its limit passes. Several messages below spell out their goal as text,
// so a change here must be made there too.
constexpr double kVoiceMeansSpread = 1.0;
constexpr double kNotesSpread = 2.0;
constexpr double kDrumsSpread = 2.0;
constexpr double kSingleToVoices = 1.0;
constexpr double kGroupToVoices = 1.5;  // the drums' and the songs' means against the voices' mean
constexpr double kSongsSpread = 2.0;
constexpr double kTruePeakLimit = -1.0;

// The names match by exact spelling and case, and are the ones kDrums in programs.h uses. A pad
// missing here would be counted among the songs.
constexpr std::string_view kDrumPads[] = {"Bass", "Snare",   "Hitam",   "FloorTam",  "LowTam",
                                          "Hiat", "Cymbal1", "cymbal2", "RideCymbal"};
constexpr std::string_view kSingles[] = {"hakusyu", "omedeS", "doramuA", "nudge"};

}  // namespace

// The slash is tested first, so "piano/C3" gives "piano" whatever the note. Any name without a
// slash that is in neither list falls through to "songs".
std::string loudness_group(std::string_view name) {
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    return std::string(name.substr(0, slash));
  }
  if (std::find(std::begin(kDrumPads), std::end(kDrumPads), name) != std::end(kDrumPads)) {
    return "drums";
  }
  if (std::find(std::begin(kSingles), std::end(kSingles), name) != std::end(kSingles)) {
    return "singles";
  }
  return "songs";
}

namespace {

// The pattern may use only floating-point conversions, four at most; unused arguments are ignored.
// Text beyond 159 characters is cut.
std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
  char line[160];
  std::snprintf(line, sizeof line, pattern, a, b, c, d);
  return line;
}

}  // namespace

LoudnessReport loudness_report(const std::vector<ClipLoudness>& clips) {
  LoudnessReport report;
  for (const ClipLoudness& clip : clips) {
    const std::string group = loudness_group(clip.name);
    auto it = std::find_if(report.groups.begin(), report.groups.end(),
                           [&](const LoudnessGroup& g) { return g.name == group; });
    if (it == report.groups.end()) {
      report.groups.push_back({group, {}, 0, 0, 0, 0});
      // push_back may move the groups in memory, so the iterator is taken anew.
      it = report.groups.end() - 1;
    }
    it->clips.push_back(clip);
  }

  double voice_sum = 0;
  int voice_count = 0;
  double voice_mean_min = std::numeric_limits<double>::infinity();
  double voice_mean_max = -std::numeric_limits<double>::infinity();
  report.table = "group       clips  mean LUFS   min    max  spread  worst true peak dBFS\n";
  for (LoudnessGroup& g : report.groups) {
    // Infinite starting values let the first clip set each figure.
    g.min = std::numeric_limits<double>::infinity();
    g.max = -std::numeric_limits<double>::infinity();
    g.worst_true_peak = -std::numeric_limits<double>::infinity();
    double sum = 0;
    for (const ClipLoudness& c : g.clips) {
      sum += c.loudness.loudest_lufs;
      g.min = std::min(g.min, c.loudness.loudest_lufs);
      g.max = std::max(g.max, c.loudness.loudest_lufs);
      g.worst_true_peak = std::max(g.worst_true_peak, c.loudness.true_peak_dbfs);
      // Applies to every clip, whatever its group.
      if (c.loudness.true_peak_dbfs > kTruePeakLimit) {
        report.failures.push_back(
            c.name + format(": true peak %.2f dBFS is above -1 dBFS", c.loudness.true_peak_dbfs));
      }
    }
    // A plain average of the LUFS figures, not of energy. A group is created only to receive a
    // clip, so the size is never zero.
    g.mean = sum / static_cast<double>(g.clips.size());
    char head[40];
    // Formatted apart because format() takes only doubles, not a string and a count.
    std::snprintf(head, sizeof head, "%-10s %6zu", g.name.c_str(), g.clips.size());
    report.table += head + format("  %9.2f %6.2f %6.2f %6.2f", g.mean, g.min, g.max, g.max - g.min) +
                    format("  %7.2f\n", g.worst_true_peak);

    // Any other group name counts as a voice, so a voice folder must not be called drums, singles
    // or songs.
    const bool voice = g.name != "drums" && g.name != "singles" && g.name != "songs";
    if (voice) {
      voice_sum += g.mean;
      ++voice_count;
      voice_mean_min = std::min(voice_mean_min, g.mean);
      voice_mean_max = std::max(voice_mean_max, g.mean);
    }
    const double spread_goal = voice ? kNotesSpread : g.name == "drums" ? kDrumsSpread : kSongsSpread;
    // Singles are exempt here, as each is held against the voices further down. Notes from -13.1
    // to -11.0 LUFS spread over 2.1 LU and miss the goal of 2.
    if (g.name != "singles" && g.max - g.min > spread_goal) {
      report.failures.push_back(
          g.name + format(": clips spread over %.2f LU (goal %.0f)", g.max - g.min, spread_goal));
    }
  }
  // Without a voice there is no reference and the division would be by zero, so these checks are
  // skipped.
  if (voice_count > 0) {
    // Each voice weighs the same however many notes it has: means of -12.0 and -12.4 give -12.2.
    const double voices_mean = voice_sum / voice_count;
    report.table += format("voices' means spread %.2f LU, overall mean %.2f LUFS\n",
                           voice_mean_max - voice_mean_min, voices_mean);
    if (voice_mean_max - voice_mean_min > kVoiceMeansSpread) {
      report.failures.push_back(
          format("voices: means spread over %.2f LU (goal 1)", voice_mean_max - voice_mean_min));
    }
    for (const LoudnessGroup& g : report.groups) {
      if (g.name == "drums" || g.name == "songs") {
        // Positive means louder than the voices: drums at -10.4 against -12.0 are +1.6 LU off and
        // fail.
        const double off = g.mean - voices_mean;
        report.table += "  " + g.name + format(" %+.2f LU from the voices\n", off);
        if (off > kGroupToVoices || off < -kGroupToVoices) {
          report.failures.push_back(g.name + format(": mean %+.2f LU from the voices' mean (goal 1.5)", off));
        }
      }
      if (g.name != "singles") continue;
      // Singles are judged one by one, so a loud one cannot hide a quiet one in a mean.
      for (const ClipLoudness& c : g.clips) {
        const double off = c.loudness.loudest_lufs - voices_mean;
        report.table += "  " + c.name + format(" %+.2f LU from the voices\n", off);
        if (off > kSingleToVoices || off < -kSingleToVoices) {
          report.failures.push_back(c.name + format(": %+.2f LU from the voices' mean (goal 1)", off));
        }
      }
    }
  }
  return report;
}

}  // namespace bake
