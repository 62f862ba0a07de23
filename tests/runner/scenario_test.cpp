/*
 * Plays text scripts through a session and compares the trace it writes with what is expected.
 * Scenario files carry both the commands and their expectations, so the same text is parsed twice:
 * once to run, once to check. Faulty scripts go down the same road and must end with the right
 * line number and message, whether parsing or running stops them. The remaining tests pin the
 * trace's wording for a refused sound, the longest durations a script may ask for, and how numbers
 * are printed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/runner/script.h"
#include "app/runner/session.h"
#include "app/runner/trace.h"
#include "design/install.h"
#include "host/audio_source.h"
#include "host/headless.h"

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Called when gtest registers the suite, so a new .txt file in the directory becomes a test with
// no change here. Subdirectories are not searched, and a missing directory throws.
std::vector<std::filesystem::path> scenarios() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(STARKEYS_SCENARIOS_DIR)) {
    if (e.path().extension() == ".txt") {
      out.push_back(e.path());
    }
  }
  // Directory iteration has no set order; sorting keeps the order of the tests the same from run
  // to run.
  std::sort(out.begin(), out.end());
  return out;
}

class Scenario : public testing::TestWithParam<std::filesystem::path> {};

// Each road through the toy, played on the real scenes; the script says what the trace must show.
TEST_P(Scenario, TraceShowsWhatTheScriptExpects) {
  const std::string text = read(GetParam());
  app::ScriptError error;
  const auto commands = app::parse_script(text, error);
  ASSERT_TRUE(commands) << "line " << error.line << ": " << error.message;
  const auto expected = app::parse_expectations(text);
  ASSERT_FALSE(expected.empty()) << "a scenario that expects nothing checks nothing";
  std::ostringstream trace;
  {
    // The trace is declared outside this block so that it outlives the session writing to it, and
    // it is read only once the session is gone.
    app::Session session(design::synthetic_clips(), trace);
    ASSERT_TRUE(session.run(*commands, error)) << "line " << error.line << ": " << error.message;
  }
  // The message may dereference missing because gtest evaluates the streamed text only when the
  // expectation fails, which is when there is an unmet line.
  const auto missing = app::first_unmet(trace.str(), expected);
  EXPECT_FALSE(missing) << GetParam().filename() << ':' << missing->line << ": never saw \"" << missing->text
                        << "\"\n"
                        << trace.str();
}

// The file's stem becomes the test's name, and gtest accepts only letters, digits and underscores
// there, so scenario files must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Scenarios, Scenario, testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.stem().string(); });

// The line counts from 1, comment lines included; says need only be part of the message.
struct BadScript {
  const char* script;
  int line;
  const char* says;
};

// Instantiated twice: Runner names its cases after the faulty line, Limits keeps gtest's default
// index names.
class ScriptErrors : public testing::TestWithParam<BadScript> {};

// The case's name is its faulty line, e.g. "frames lots" -> "frames_lots".
std::string offending_line_name(const BadScript& bad) {
  std::string_view rest = bad.script;
  for (int i = 1; i < bad.line; ++i) {
    rest.remove_prefix(rest.find('\n') + 1);
  }
  std::string name(rest.substr(0, rest.find('\n')));
  // "release -1" becomes "release__1". Different lines can collapse to one name this way, and
  // gtest wants names unique within an instantiation. The cast matters because isalnum is
  // undefined for negative char values.
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
  }
  return name;
}

TEST_P(ScriptErrors, NameTheLineAndWhatIsWrong) {
  const BadScript& bad = GetParam();
  app::ScriptError error;
  const auto commands = app::parse_script(bad.script, error);
  // A script that parses must fail when run. Both stages fill the same error, so a case need not
  // say which of them catches it.
  if (commands) {
    std::ostringstream trace;
    app::Session session(design::synthetic_clips(), trace);
    ASSERT_FALSE(session.run(*commands, error)) << bad.script;
  }
  EXPECT_EQ(error.line, bad.line) << bad.script;
  EXPECT_NE(error.message.find(bad.says), std::string::npos) << error.message;
}

// "press 1.5 as 2" has one word where a point needs two numbers, so it is taken as an object's
// name and fails as "no active object" instead of as a bad point.
INSTANTIATE_TEST_SUITE_P(Runner, ScriptErrors,
                         testing::Values(BadScript{"scene SceneA1\njump 3\n", 2, "unknown command"},
                                         BadScript{"scene SceneA1\nframes lots\n", 2, "frames takes"},
                                         BadScript{"# comment\nscene Nowhere\n", 2, "no scene named"},
                                         BadScript{"scene SceneA1\ntap Key_H9\n", 2, "no active object"},
                                         BadScript{"scene SceneL1\ntap eazyTauchL01\n", 2,
                                                   "no active object"},  // hidden until easy mode
                                         BadScript{"tap Key_C3\n", 1, "load a scene first"},
                                         BadScript{"scene SceneA1\nlanguage ja\n", 2,
                                                   "before the first scene"},
                                         BadScript{"scene SceneA1\npress 1.5 as 2\n", 2, "no active object"},
                                         BadScript{"scene SceneA1\nrelease -1\n", 2, "release takes"},
                                         BadScript{"language xx\nscene SceneA1\n", 1, "language takes"},
                                         BadScript{"# en\nlanguage -\n", 2, "language takes"}),
                         [](const auto& info) { return offending_line_name(info.param); });

// An output that takes no command, as a front end without the clip.
class RefusingOutput : public host::AudioOutput {
 public:
  // Returning false tells the audio system that the command was not taken.
  bool push(const host::MixCommand& /*command*/) override { return false; }
  std::uint64_t clock() const override { return 0; }
};

TEST(Trace, ASoundTheOutputRefusesShowsAsDropped) {
  host::HeadlessHost h;
  host::AudioSource* source = nullptr;
  // The world owns the source; the pointer is only borrowed and stays usable while h lives.
  h->build([&](host::World& w) { source = &w.create("speaker").add<host::AudioSource>(); });
  std::ostringstream out;
  app::Tracer tracer(h.world(), out);
  RefusingOutput refusing;
  // Must be in place before the sound is played, so that the play command meets the refusal.
  h->audio().set_output(&refusing);
  source->play_one_shot(host::make_tone("note", 0.5, 440));
  tracer.observe();
  EXPECT_EQ(out.str(), "0 dropped speaker note\n");
  // Locals are destroyed in reverse order, so refusing goes before h. Detaching it here keeps the
  // audio system from holding a pointer to a dead output.
  h->audio().set_output(nullptr);
}

// Durations that would never end or overflow the frame count, and points that are no numbers.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScriptErrors,
    testing::Values(BadScript{"scene SceneA1\nseconds nan\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds inf\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds 1e30\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds 1e3\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds 0x10\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds -1\n", 2, "seconds takes"},
                    BadScript{"scene SceneA1\nseconds 3600.01\n", 2, "from 0 to 3600"},
                    BadScript{"scene SceneA1\nframes 0x10\n", 2, "frames takes"},
                    BadScript{"scene SceneA1\nframes 99999999999\n", 2, "from 0 to 108000"},
                    BadScript{"scene SceneA1\nframes 108001\n", 2, "frames takes"},
                    BadScript{"scene SceneA1\npress nan 0\n", 2, "expected: press"},
                    BadScript{"scene SceneA1\npress 1e9 0 as 1\n", 2, "expected: press"}));

// The largest durations a script may give still parse, to the frame and the second.
TEST(Script, TakesAnHourOfFramesOrSeconds) {
  // 108000 frames are 3600 seconds at 30 frames a second. The Limits cases refuse the next step
  // up, 108001 frames or 3600.01 seconds, so the two tests together fix the bound from both sides.
  app::ScriptError error;
  const auto commands =
      app::parse_script("frames 108000\nseconds 3600\nseconds .5\npress -8.5 4.25\n", error);
  ASSERT_TRUE(commands) << "line " << error.line << ": " << error.message;
  ASSERT_EQ(commands->size(), 4U);
  EXPECT_EQ((*commands)[0].count, 108000);
  EXPECT_EQ((*commands)[1].seconds, 3600.0);
  // Exact comparison works here because 0.5, -8.5 and 4.25 have exact binary forms. The script's
  // ".5" also shows that the leading zero may be left out.
  EXPECT_EQ((*commands)[2].seconds, 0.5);
  EXPECT_EQ((*commands)[3].x, -8.5F);
  EXPECT_EQ((*commands)[3].y, 4.25F);
}

TEST(Trace, NumbersHaveAtMostThreeDecimalsAndNoTrailingZeros) {
  EXPECT_EQ(app::format_number(-3.9), "-3.9");
  EXPECT_EQ(app::format_number(3.0), "3");
  EXPECT_EQ(app::format_number(0.5), "0.5");
  EXPECT_EQ(app::format_number(1.23456), "1.235");
  // Rounds to zero at three decimals and must lose its sign too: "-0" would make traces differ
  // over nothing.
  EXPECT_EQ(app::format_number(-0.0001), "0");
}

}  // namespace
