/*
 * Starts the built program through the shell, catches both output streams in a scratch directory
 * and judges it by exit status and text alone. The parameterised cases cover malformed or
 * out-of-range options; the plain tests cover the greatest seed and a bank whose clip file is too
 * large to load.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// starkeys-run's command line, run as a user would: a bad option or bank is one line on stderr and exit
// status 2, before any event runs.

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;
  std::string out;
};

// The arguments go into the shell command unescaped, so a case can use quotes: '' arrives as an
// empty argument and '5 ' keeps its space. Input comes from /dev/null, so the program cannot sit
// waiting for a terminal.
Outcome run(const std::string& args) {
  const fs::path dir =
      fs::temp_directory_path() / ("starkeys_options_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const std::string command = std::string(STARKEYS_RUN_BIN) + " " + args + " >" + (dir / "out").string() +
                              " 2>" + (dir / "err").string() + " </dev/null";
  const int raw = std::system(command.c_str());
  Outcome o;
  // Death by a signal becomes 128 plus its number, as shells report it: signal 11 gives 139, which
  // no case can mistake for status 2.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::stringstream err;
  // Inserting an empty file sets the stream's fail bit, but str() still returns "", which is what
  // a silent stream should read as.
  err << std::ifstream(dir / "err").rdbuf();
  o.err = err.str();
  std::stringstream out;
  out << std::ifstream(dir / "out").rdbuf();
  o.out = out.str();
  fs::remove_all(dir);
  return o;
}

struct BadOptions {
  const char* args;
  const char* says;
};
// gtest finds this by argument lookup and names a failing case by its arguments instead of dumping
// the struct's bytes.
void PrintTo(const BadOptions& b, std::ostream* os) { *os << b.args; }

class RunnerOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(RunnerOptions, AreRefusedInOneLineWithStatus2) {
  const Outcome o = run(std::string("--synthetic ") + GetParam().args);
  EXPECT_EQ(o.status, 2) << o.err;
  EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_EQ(o.out, "") << "nothing ran";
}

// The large numbers sit at the edges: 1000000001 is one past the event limit, and
// 18446744073709551616 is 2^64, one more than 64 unsigned bits hold.
INSTANTIATE_TEST_SUITE_P(
    Strict, RunnerOptions,
    ::testing::Values(BadOptions{"--monkey 1e6",
                                 "--monkey takes a whole number of events from 0 to 1000000000, not '1e6'"},
                      BadOptions{"--monkey abc", "not 'abc'"},
                      BadOptions{"--monkey 99999999999999999999", "not '99999999999999999999'"},
                      BadOptions{"--monkey 1000000001", "not '1000000001'"},
                      BadOptions{"--monkey -5", "not '-5'"}, BadOptions{"--monkey +5", "not '+5'"},
                      BadOptions{"--monkey ''", "not ''"}, BadOptions{"--monkey '5 '", "not '5 '"},
                      BadOptions{"--monkey 5 --seed xyz",
                                 "--seed takes a whole number from 0 to 18446744073709551615, not 'xyz'"},
                      BadOptions{"--monkey 5 --seed 1.5", "not '1.5'"},
                      BadOptions{"--monkey 5 --seed 18446744073709551616", "not '18446744073709551616'"},
                      BadOptions{"--monkey", "--monkey needs a value"},
                      BadOptions{"--monkey 5 extra words", "unexpected argument: words"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// May share the fixture's name because the parameterised suite is registered as
// Strict/RunnerOptions.
TEST(RunnerOptions, GoodNumbersRun) {
  const Outcome o = run("--synthetic --monkey 20 --seed 18446744073709551615");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("monkey: events 20 "), std::string::npos) << o.out;
}

TEST(RunnerOptions, AHugeBankFileIsOneLineAndStatus2) {
  const fs::path dir =
      fs::temp_directory_path() / ("starkeys_hugebank_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::ofstream(dir / "manifest.tsv") << "piano/C3\thuge.wav\t1\t480\n";
  { std::ofstream(dir / "huge.wav"); }
  // The file must exist before it can be resized. 100 << 30 is 107374182400 bytes, which overflows
  // a 32-bit int, hence the wide type; the limit in the message is 64 MiB.
  fs::resize_file(dir / "huge.wav", std::uintmax_t{100} << 30);  // sparse
  const Outcome o = run("--bank " + dir.string() + " --monkey 1");
  fs::remove_all(dir);
  EXPECT_EQ(o.status, 2) << o.err;
  const std::string first = o.err.substr(0, o.err.find('\n'));
  EXPECT_NE(first.find("manifest.tsv:1: "), std::string::npos) << o.err;
  EXPECT_NE(first.find("huge.wav: 107374182400 bytes, more than the 67108864 allowed"), std::string::npos)
      << o.err;
}

}  // namespace
