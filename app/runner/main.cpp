// starkeys-run: plays a touch script against the real scenes on the headless host and prints what a
// child would see and hear; or, with --monkey, runs random events across all scenes.

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "app/bank/bank_loader.h"
#include "app/runner/monkey.h"
#include "app/runner/script.h"
#include "app/runner/session.h"
#include "design/install.h"

namespace {

constexpr const char* kUsage =
    "usage: starkeys-run [--bank DIR | --synthetic] [--check] SCRIPT|-\n"
    "       (--check: fail unless the trace shows the script's '#expect' lines in order)\n"
    "       starkeys-run [--bank DIR | --synthetic] --monkey N [--seed S]\n"
    "       starkeys-run [--bank DIR | --synthetic] --replay FILE   (a file a failed monkey run wrote)\n";

// Small enough that the later cast to long long cannot turn negative, which would read as no
// monkey run.
constexpr std::uint64_t kMostMonkeyEvents = 1'000'000'000;

// A whole number written in decimal digits only (no sign, exponent or trailing text), at most `most`.
bool whole_number(const std::string& text, std::uint64_t most, std::uint64_t& out) {
  // Parses into a local, so out keeps its value when the text is refused.
  std::uint64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, n);
  // from_chars stops at the first character that is not a digit, so "12x" and "1e6" leave last
  // short of end, and a number too large for 64 bits sets ec.
  if (text.empty() || text[0] == '+' || ec != std::errc() || last != end || n > most) {
    return false;
  }
  out = n;
  return true;
}

// Exits with status 2, the status also used for an unreadable script, replay file or bank. Status
// 1 means that the script did not parse, a run failed or an expectation was not met.
[[noreturn]] void bad_option(const std::string& line) {
  std::cerr << "starkeys-run: " << line << " (--help shows the usage)\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path bank_dir;
  bool synthetic = false;
  bool check = false;
  // Negative means --monkey was not given, so --monkey 0 still counts as a monkey run.
  long long monkey = -1;
  std::uint64_t seed = 1;
  std::string script_path;
  std::string replay_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and advances i past it, so the loop does not read the
    // value as an option or a script path. Call it once per option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        bad_option(arg + " needs a value");
      }
      return argv[++i];
    };
    if (arg == "--bank") {
      bank_dir = value();
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--synthetic") {
      synthetic = true;
    } else if (arg == "--monkey") {
      const std::string text = value();
      std::uint64_t n = 0;
      if (!whole_number(text, kMostMonkeyEvents, n)) {
        bad_option("--monkey takes a whole number of events from 0 to " + std::to_string(kMostMonkeyEvents) +
                   ", not '" + text + "'");
      }
      monkey = static_cast<long long>(n);
    } else if (arg == "--replay") {
      replay_path = value();
    } else if (arg == "--seed") {
      const std::string text = value();
      if (!whole_number(text, std::numeric_limits<std::uint64_t>::max(), seed)) {
        bad_option("--seed takes a whole number from 0 to " +
                   std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not '" + text + "'");
      }
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (script_path.empty()) {
      // "-" also lands here and later selects standard input.
      script_path = arg;
    } else {
      bad_option("unexpected argument: " + arg);
    }
  }
  // One of the three modes must be chosen before any clips are loaded.
  if (monkey < 0 && script_path.empty() && replay_path.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  design::ClipSource clips;
  app::SoundBank bank;
  if (synthetic) {
    clips = design::synthetic_clips();
  } else {
    if (bank_dir.empty()) {
      // An explicit --bank wins; the default directory is worked out from the program's own path.
      bank_dir = app::default_bank_dir(argv[0]);
    }
    std::string error;
    auto loaded = app::load_bank(bank_dir, error);
    if (!loaded) {
      std::cerr
          << "starkeys-run: cannot load the sound bank: " << error
          << "\nBake one with ./scripts/bake-bank, or pass --bank DIR, or --synthetic for test tones.\n";
      return 2;
    }
    bank = std::move(*loaded);
    // A clip the scenes ask for and the bank lacks leaves its sound silent: say so, once per name.
    clips = [&bank, warned = std::set<std::string, std::less<>>()](std::string_view name) mutable {
      host::ClipRef clip = bank.find(name);
      if (!clip && warned.emplace(name).second) {
        std::cerr << "starkeys-run: warning: the sound bank has no clip '" << name << "'; it stays silent\n";
      }
      return clip;
    };
  }

  // Monkey and replay runs share the report below and return before any script is read. If both
  // options are given, --monkey wins.
  if (monkey >= 0 || !replay_path.empty()) {
    const auto started = std::chrono::steady_clock::now();
    app::MonkeyReport r;
    if (monkey >= 0) {
      r = app::run_monkey(monkey, seed, clips);
    } else {
      std::ifstream in(replay_path);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      // The stream is tested first, so an unreadable file is never replayed, and the message below
      // can tell it apart from a file whose content was refused.
      if (!in || !app::replay_monkey(text.str(), clips, r, error)) {
        std::cerr << replay_path << ": " << (in ? error : "cannot read") << '\n';
        return 2;
      }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "monkey: events " << r.events << " (" << static_cast<long long>(r.events / seconds)
              << " a second), scenes visited " << r.scenes_visited << ", most live objects "
              << r.most_live_objects << " (bound at most " << r.object_bound << "), most voices "
              << r.most_voices << ", largest limiter input " << r.most_limiter_input << '\n';
    if (r.failure.empty()) {
      return 0;
    }
    std::cout << "monkey: FAILED after event " << r.failed_event << " (seed " << r.seed << "): " << r.failure
              << '\n';
    // Only a fresh monkey run writes a replay file, since a replay already came from one. Seed 7
    // gives monkey-seed7.replay in the working directory, replacing an earlier file of that name.
    if (monkey >= 0) {
      const std::string file = "monkey-seed" + std::to_string(seed) + ".replay";
      std::ofstream out(file);
      out << "# starkeys-run --replay " << file << " (with the same --bank or --synthetic)\nseed " << seed
          << '\n';
      // The events follow the seed line in the order the report holds them, one per line.
      for (const std::string& line : r.events_run) {
        out << line << '\n';
      }
      std::cout << "monkey: replay it with: starkeys-run --replay " << file << '\n';
    }
    return 1;
  }

  std::stringstream text;
  // Either way the whole script is read into text first, because it is parsed for commands here
  // and again for expectations under --check.
  if (script_path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(script_path);
    if (!in) {
      std::cerr << "starkeys-run: cannot read " << script_path << '\n';
      return 2;
    }
    text << in.rdbuf();
  }
  app::ScriptError error;
  const auto commands = app::parse_script(text.str(), error);
  if (!commands) {
    std::cerr << script_path << ':' << error.line << ": " << error.message << '\n';
    return 1;
  }
  // The trace is collected in memory so that it can be both printed and searched after the run.
  std::ostringstream trace;
  bool ran = false;
  {
    // The enclosing block destroys the session before the trace is read.
    app::Session session(clips, trace);
    ran = session.run(*commands, error);
  }
  // Printed before ran is tested, so a script that stops halfway still shows what happened up to
  // that point.
  std::cout << trace.str();
  // Flushed so that the trace comes out ahead of any error message when both streams go to the
  // same terminal or log.
  std::cout.flush();
  if (!ran) {
    std::cerr << script_path << ':' << error.line << ": " << error.message << '\n';
    return 1;
  }
  if (check) {
    // Reached only when the script ran to its end. The first expectation not found in order is
    // reported with its line in the script, and the status is 1.
    if (const auto missing = app::first_unmet(trace.str(), app::parse_expectations(text.str()))) {
      std::cerr << script_path << ':' << missing->line << ": the trace never shows \"" << missing->text
                << "\" (in this order)\n";
      return 1;
    }
  }
  return 0;
}
