/*
 * Runs the seeded event search over scenes with synthetic clips and pins down what makes its
 * findings repeatable. A run's report carries its events as text lines; put behind a seed line,
 * they go back through the replay and must give the same figures, so the reader and writer of
 * those lines have to agree to the character. The last test turns to the checks themselves and
 * breaks a scene by hand to see them report it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/runner/monkey.h"
#include "app/runner/monkey_checks.h"
#include "app/runner/monkey_event.h"
#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"

namespace {

// Built on the first call and then shared by the runs in this program.
const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

// Keeps whole lines, so two presses count as one only when finger and both coordinates match as
// text. The search at position 0 leaves out lines that merely contain the word.
std::set<std::string> presses(const app::MonkeyReport& r) {
  std::set<std::string> out;
  for (const std::string& line : r.events_run) {
    if (line.rfind("press ", 0) == 0) {
      out.insert(line);
    }
  }
  return out;
}

// Each seed is its own search: no seed's presses turn up again in a neighbour's run, as they would if
// one stream were another shifted by a few draws.
TEST(Monkey, SeedsOneToEightMakeDistinctEventStreams) {
  std::vector<std::set<std::string>> runs;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    const app::MonkeyReport r = app::run_monkey(300, seed, tones());
    ASSERT_TRUE(r.failure.empty()) << "seed " << seed << ": " << r.failure;
    runs.push_back(presses(r));
    // Guards the comparison below: empty or tiny sets would share nothing and pass.
    ASSERT_GT(runs.back().size(), 50U);
  }
  for (std::size_t a = 0; a < runs.size(); ++a) {
    for (std::size_t b = a + 1; b < runs.size(); ++b) {
      std::vector<std::string> shared;
      // set_intersection needs sorted input, which std::set gives by its iteration order.
      std::set_intersection(runs[a].begin(), runs[a].end(), runs[b].begin(), runs[b].end(),
                            std::back_inserter(shared));
      EXPECT_LE(shared.size(), 2U) << "seeds " << a + 1 << " and " << b + 1 << " share " << shared.size()
                                   << " presses, e.g. " << (shared.empty() ? "" : shared.front());
    }
  }
}

// The lines a run writes, played back, are the same run: same checks, same figures.
TEST(Monkey, AReplayFileReplaysTheRun) {
  const app::MonkeyReport run = app::run_monkey(800, 11, tones());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  // The replay takes its seed from this text, which is why the report must show 11 further down.
  std::string text = "# a comment\nseed 11\n";
  for (const std::string& line : run.events_run) {
    text += line + '\n';
  }
  app::MonkeyReport replay;
  std::string error;
  ASSERT_TRUE(app::replay_monkey(text, tones(), replay, error)) << error;
  EXPECT_EQ(replay.events, run.events);
  EXPECT_EQ(replay.scenes_visited, run.scenes_visited);
  EXPECT_EQ(replay.most_live_objects, run.most_live_objects);
  EXPECT_EQ(replay.most_voices, run.most_voices);
  EXPECT_EQ(replay.most_limiter_input, run.most_limiter_input);
  EXPECT_EQ(replay.seed, 11U) << "a finding names the replay's own seed";

  EXPECT_FALSE(app::replay_monkey("seed 1\npress 0 1\n", tones(), replay, error));
  EXPECT_EQ(error, "line 2: not a monkey event: press 0 1");
}

TEST(MonkeyEvent, LinesReadBackAsWrittenAndBadOnesAreRefused) {
  for (const char* line :
       {"press 9 -13.350 7.500", "release 3", "release-all", "settle", "slide 0 0.125 -4.000", "space",
        "frames 4 0.033", "frames 1 60.000", "navigate 10"}) {
    const auto e = app::parse_event(line);
    ASSERT_TRUE(e) << line;
    EXPECT_EQ(app::to_line(*e), line);
  }
  // Near misses of the good lines: a number missing or left over, a finger out of range, a frame
  // time of zero or far too long.
  for (const char* line : {"", "press 0 1", "press 0 nan 1", "press 64 0 0", "release -1", "release 0 0",
                           "frames 1 0", "frames 1 1e9", "frames -1 0.033", "navigate", "jump 1"}) {
    EXPECT_FALSE(app::parse_event(line)) << line;
  }
}

// The checks fail on what they guard: a key left in its pressed picture, a pad left squashed.
TEST(MonkeyChecks, AStuckKeyOrPadIsAFinding) {
  struct Stuck {
    const char* scene;
    const char* says;
    void (*leave_stuck)(host::HeadlessHost&);
  };
  const Stuck cases[] = {
      {"SceneA1", "key Key_C3 shows C3C01 with no finger on it in SceneA1",
       [](host::HeadlessHost& h) {
         h->find_by_tag("Key_C3").get<host::Image>()->picture = h->pictures().load("C3C01");
       }},
      {"DDramu", "pad dromsTauch.4 left at scale 0.900000 with no finger on it",
       [](host::HeadlessHost& h) {
         h->find_by_name("dromsTauch.4").set_local_scale({0.9F, 0.9F, 0.0F});
       }},
  };
  for (const Stuck& c : cases) {
    host::HeadlessHost h;
    app::MonkeyChecks checks(h);
    design::install(h.world(), tones());
    ASSERT_TRUE(h->load_scene_now(c.scene));
    h.step();
    // Both checks must be silent on the untouched scene first, so the finding afterwards can only
    // come from leave_stuck.
    const app::MonkeyEvent all_up{app::MonkeyEvent::Kind::ReleaseAll};
    EXPECT_EQ(checks.after_event(all_up), "");
    EXPECT_EQ(checks.after_release_all(), "") << c.scene;
    c.leave_stuck(h);
    EXPECT_EQ(checks.after_release_all(), c.says);
  }
}

}  // namespace
