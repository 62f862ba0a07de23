#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/audio_clip.h"

namespace app {

struct MonkeyReport {
  std::uint64_t seed = 0;  // the run's seed (a replay's from its file)
  long long events = 0;
  int scenes_visited = 0;
  std::size_t most_live_objects = 0;
  std::size_t object_bound = 0;  // the largest bound the live objects were held to
  int most_voices = 0;
  float most_limiter_input = 0;
  std::string failure;                  // empty when every check held
  long long failed_event = -1;          // index (from 0) of the event after which a check failed
  std::vector<std::string> events_run;  // every event line up to the failure (kept when asked)
};

using MonkeyClips = std::function<host::ClipRef(std::string_view)>;

// Random events across all scenes (see monkey_event.h): up to ten fingers pressing inside and outside
// the view, sliding, pressing twice, holding across scene changes; Space; frames from 1 ms to 60 s;
// every navigation handler. The checks of monkey_checks.h run after each event and each release-all.
// With `keep_events`, the report holds the event lines, to write a replay file on a finding.
MonkeyReport run_monkey(long long events, std::uint64_t seed, const MonkeyClips& clips,
                        bool keep_events = true);

// Plays a replay file (a "seed S" line, then event lines; '#' starts a comment) with the same checks.
// False, with `error` naming the line, for a line that is neither.
bool replay_monkey(const std::string& text, const MonkeyClips& clips, MonkeyReport& report,
                   std::string& error);

}  // namespace app
